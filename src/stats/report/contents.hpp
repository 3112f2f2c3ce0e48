#pragma once

// What the reports of show, compare and rank hold whatever their format:
// the unit of their figures, the intervals marked where too few runs make
// them less than 95 % ones and the notes that say what they are instead,
// the warnings of each series under its name, and the table of a series.

#include "analyse/analysis.hpp"
#include "analyse/rank.hpp"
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

// A series' warnings as the reports word them.
std::vector<std::string> warning_texts(const SeriesReport &report);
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

// What the baseline's row of a ranking says in place of a verdict.
inline constexpr const char *baseline_verdict = "baseline";

// How a ranking's ratios and verdicts read, naming its baseline.
std::string ranking_ratio_line(const RankReport &report);
std::vector<std::string> ranking_coverage_notes(const RankReport &report);
// Each machine's warnings under its name.
std::vector<std::string> ranking_warnings(const RankReport &report);
// The same, one line per machine with warnings, for a terminal: at most
// most_warning_lines, then how many more and where all of them are.
std::vector<std::string> grouped_ranking_warnings(const RankReport &report);
inline constexpr std::size_t most_warning_lines = 8;

// The peers section: a line for each machine slower than its peers, or one
// saying that none is.
std::vector<std::string> peer_lines(const RankReport &report);

// The overall ranking: place, machine, ratio, its interval, p and verdict.
Table overall_table(const RankReport &report);
inline const std::vector<bool> overall_word_columns = {false, true,  false,
                                                       true,  false, true};

// The table of one test's ranking: the place, machine, median and
// interval of each machine, then its ratio to the baseline, the ratio's
// interval, p and verdict.
Table ranking_table(const RankReport &report, std::size_t test);
// The columns of ranking_table in one row per machine that hold words: the
// machine, the intervals and the verdict.
inline const std::vector<bool> ranking_word_columns = {
    false, true, false, true, false, true, false, true};

} // namespace complex32dynamic_stats
