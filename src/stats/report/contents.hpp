#pragma once

// What the reports of show, compare and rank hold whatever their format:
// the unit of their figures, the intervals marked where too few runs make
// them less than 95 % ones and the notes that say what they are instead,
// and the words of a series' warnings and of a ranking's legend.

#include "analyse/analysis.hpp"
#include "analyse/rank.hpp"
#include "analyse/statistics.hpp"
#include "text/name_text.hpp"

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

// A series' warnings as the reports word them, with the names in them
// written in the style of the report's format.
std::vector<std::string> warning_texts(const SeriesReport &report,
                                       NameStyle style);

// How a ranking's ratios and verdicts read, naming its baseline.
std::string ranking_ratio_line(const RankReport &report, NameStyle style);
std::vector<std::string> ranking_coverage_notes(const RankReport &report);
// Each machine's warnings, one line per machine with warnings, for a terminal:
// at most most_warning_lines, then how many more and where all of them are.
std::vector<std::string> grouped_ranking_warnings(const RankReport &report,
                                                  NameStyle style);
inline constexpr std::size_t most_warning_lines = 8;
// Where a warning asks for more runs: how to ask for them, from run and
// from the fleet's playbook.
std::vector<std::string> runs_hint(const RankReport &report);

} // namespace complex32dynamic_stats
