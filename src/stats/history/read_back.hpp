#pragma once

// The series of a history read back as the series files they were read
// from: a Series equal to what the file gave, with where it came from.

#include "history/history.hpp"
#include "history/ingest.hpp"
#include "model/series.hpp"

#include <string>
#include <vector>

namespace complex32dynamic_stats {

struct StoredSeries {
  // As it was read from its file, its name the path it was added from.
  Series series;
  Provenance provenance;
};

// The machines the history holds series of (history_machine), in the
// order of their names' bytes.
std::vector<std::string> history_machines(const History &history);

// The series of the machine, oldest first by history_date, those of one
// date in the order they were added; each with its runs.
//
// A history is outside input as a series file is: each series read back
// passes the reader of series files (the same bounds and refusals), and a
// value of the wrong kind, a run missing or a provenance that is not one
// throws an InputError naming the history.
std::vector<StoredSeries> machine_series(const History &history,
                                         const std::string &machine);

} // namespace complex32dynamic_stats
