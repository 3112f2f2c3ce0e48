/*
 * Writes the three reports as CSV by two routes. Show and compare fill a table with a fixed header
 * by hand, while rank builds its document and leaves the columns to csv_format. In the first two,
 * header and cells are tied by position alone.
 */
#include "report/csv_report.hpp"

#include "report/contents.hpp"
#include "report/csv_format.hpp"
#include "report/rank_document.hpp"
#include "report/wording.hpp"
#include "text/number_text.hpp"
#include "text/table_layout.hpp"

namespace complex32dynamic_stats {

std::string show_csv(const std::vector<SeriesReport> &reports) {
  // Eleven names, in the order of the eleven cells pushed below; a column added to one must be
  // added to the other at the same place.
  Table table{{"series", "test", "runs", "median", "ci_low", "ci_high",
               "ci_coverage", "p10", "p90", "min", "max"},
              {}};
  // One row for each test of each series, so the series name repeats on its rows and each row can
  // be read alone.
  for (const SeriesReport &report : reports)
    for (std::size_t test = 0; test < report.tests.size(); ++test) {
      const Summary &s = report.tests[test];
      table.rows.push_back(
          {report.series->name, test_names[test], std::to_string(s.runs),
           exact_text(s.median), exact_text(s.median_interval.low),
           exact_text(s.median_interval.high),
           exact_text(s.median_interval_coverage), exact_text(s.p10),
           exact_text(s.p90), exact_text(s.min), exact_text(s.max)});
    }
  return csv_table(table);
}

std::string compare_csv(const ComparisonReport &report) {
  Table table;
  table.header = {
      "test",         "base_runs",        "base_median",     "base_ci_low",
      "base_ci_high", "base_ci_coverage", "new_runs",        "new_median",
      "new_ci_low",   "new_ci_high",      "new_ci_coverage", "ratio",
      "ratio_ci_low", "ratio_ci_high",    "p_value",         "verdict"};
  // One index picks the test's name, both summaries and the comparison, so all of these must list
  // the tests in the same order, with no list shorter than report.tests.
  for (std::size_t test = 0; test < report.tests.size(); ++test) {
    const Summary &base = report.base.tests[test];
    const Summary &candidate = report.candidate.tests[test];
    const TestComparison &c = report.tests[test];
    table.rows.push_back(
        {test_names[test], std::to_string(base.runs), exact_text(base.median),
         exact_text(base.median_interval.low),
         exact_text(base.median_interval.high),
         exact_text(base.median_interval_coverage),
         std::to_string(candidate.runs), exact_text(candidate.median),
         exact_text(candidate.median_interval.low),
         exact_text(candidate.median_interval.high),
         exact_text(candidate.median_interval_coverage), exact_text(c.ratio),
         exact_text(c.ratio_interval.low), exact_text(c.ratio_interval.high),
         exact_text(c.p_value), verdict_text(c.verdict)});
  }
  return csv_table(table);
}

std::string rank_csv(const RankReport &report) {
  // Columns come from the document's table, so a change to them is made there.
  return csv_format(rank_document(report));
}

} // namespace complex32dynamic_stats
