#pragma once

// Adding series to a history: each one whole in one transaction, or not
// at all, and each series file once, by the digest of its bytes.

#include "history/history.hpp"
#include "model/series.hpp"

#include <string>

namespace complex32dynamic_stats {

// Where a series in the history came from.
struct Provenance {
  // The path it was added from, as the user gave it.
  std::string added_from;
  // When, in UTC, as 2026-12-15T10:20:00Z.
  std::string added_at;
  // The SHA-256 of the series file's bytes: the same file added again is
  // the same series, and a file changed by a byte is another.
  std::string file_sha256;
};

enum class Added { added, already_there };

// Reads the series file at the path as every verb reads one, with the
// same bounds and refusals (an InputError naming the file, and nothing
// added), and adds it as added at that time.
Added add_series_file(const History &history, const std::string &path,
                      const std::string &added_at);

// Adds the series read from the file the provenance names, unless a file
// of the same digest is there already. Throws a HistoryError if it cannot
// be written, having added nothing.
Added add_series(const History &history, const Series &series,
                 const Provenance &provenance);

// The machine a series is filed under: the name run recorded for it, else
// its host's, else the name of its file without the extension, as rank
// names a machine.
std::string history_machine(const Series &series,
                            const std::string &added_from);

// The date a series is ordered and retained by: its own if it records one
// as run writes them (2026-12-15T10:20:00Z), else when it was added.
std::string history_date(const Series &series, const std::string &added_at);

// Whether the text is a date as run writes them.
bool is_utc_date(const std::string &text);

} // namespace complex32dynamic_stats
