#pragma once

// What the reports of show, compare and rank hold whatever their format:
// the unit of their figures, the intervals marked where too few runs make
// them less than 95 % ones and the notes that say what they are instead,
// the warnings of each series under its name, and the table of a series.

#include "analyse/analysis.hpp"
#include "analyse/statistics.hpp"
#include "text/table_layout.hpp"

#include <string>
#include <vector>

namespace complex32dynamic_stats {

inline constexpr const char *unit_line =
    "Figures: \"It is\", M Executions/Secs (higher is faster); interval: "
    "95 % confidence interval of the median.";

// A summary's interval, marked with "*" where too few runs make it less
// than a 95 % interval.
std::string median_interval_text(const Summary &summary);
// A line for each count of runs too small for a 95 % interval among the
// summaries: what its marked interval is instead.
std::vector<std::string>
coverage_notes(const std::vector<const Summary *> &summaries);
std::vector<std::string>
series_coverage_notes(const std::vector<SeriesReport> &reports);
std::vector<std::string>
comparison_coverage_notes(const ComparisonReport &report);

std::vector<std::string> named_warnings(const SeriesReport &report,
                                        const std::string &name);
// Each series' warnings under its name.
std::vector<std::string>
series_warnings(const std::vector<SeriesReport> &reports);
// The warnings of BASE and of NEW, under the names given them.
std::vector<std::string> comparison_warnings(const ComparisonReport &report,
                                             const std::string &base_name,
                                             const std::string &candidate_name);

// The text and markdown table of one series: the interval in one column.
Table summary_table(const SeriesReport &report);

} // namespace complex32dynamic_stats
