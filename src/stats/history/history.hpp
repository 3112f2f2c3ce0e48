#pragma once

// A history: every series added to it kept in one SQLite file, which many
// processes may read and write at once. A reader never waits for a writer
// nor a writer for a reader (SQLite's write-ahead log); a writer waits for
// another up to history_wait_milliseconds. Each change is one transaction,
// flushed to the disk before it is done: a kill or a power cut at any
// moment keeps every change done and none half.

#include "history/history_file.hpp"
#include "history/sqlite_connection.hpp"

#include <string>

namespace complex32dynamic_stats {

// An ingest takes milliseconds and the longest change, the retention of
// years of a fleet, seconds: a writer that waits longer than this for
// another gives up.
inline constexpr int history_wait_milliseconds = 60000;

// The longest text or value the tool reads from a history: far beyond a
// series' longest field, so that a file made elsewhere cannot make it hold
// gigabytes for one value.
inline constexpr int longest_history_value = 1 << 20;

class History {
public:
  // Opens the history at the path, as the user gave it, creating it if it
  // is missing and asked to: the file is checked under the shared folders'
  // rules (history_file.hpp), then by SQLite's quick_check, and its tables
  // brought up to date. Throws an InputError naming the path for a file
  // that is refused, broken, not a history or of a later version; a
  // HistoryError if it cannot be read or written.
  History(const std::string &path, Missing missing);

  const Connection &connection() const { return connection_; }
  const std::string &name() const { return connection_.name(); }

private:
  // The file as it was checked, before SQLite opened it.
  FileIdentity checked_;
  Connection connection_;
};

} // namespace complex32dynamic_stats
