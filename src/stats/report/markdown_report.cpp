/*
 * Turns the results of an analysis into markdown text by two routes. The reports of show and
 * compare are put together here: a table, then a line on how to read it, then coverage notes and
 * warnings. The report of rank is first made into a document, which the general markdown formatter
 * then writes. The names of series pass through markdown_name on the way, or go with it to the
 * functions that word the notes and warnings.
 */
#include "report/markdown_report.hpp"

#include "report/contents.hpp"
#include "report/markdown_format.hpp"
#include "report/rank_document.hpp"
#include "report/wording.hpp"
#include "text/name_text.hpp"
#include "text/number_text.hpp"
#include "text/table_layout.hpp"

namespace complex32dynamic_stats {

std::string show_markdown(const std::vector<SeriesReport> &reports) {
  std::string text;
  for (const SeriesReport &report : reports)
    text += "### " + markdown_name(report.series->name) + "\n\n" +
            markdown_table(summary_table(report)) + "\n";
  text += std::string(unit_line) + "\n" +
          list_lines("", series_coverage_notes(reports));
  const std::vector<std::string> warnings =
      series_warnings(reports, markdown_name);
  // Leaving here keeps a report without warnings from ending in a blank line that no list follows.
  if (warnings.empty())
    return text;
  return text + "\n" + list_lines("- Warning: ", warnings);
}

std::string compare_markdown(const ComparisonReport &report) {
  Table table;
  // The headers, the cells of a row and the flags given to markdown_table below are matched by
  // position, nine of each, so a column added or moved must change in all three.
  table.header = {"test",
                  "base median",
                  "base 95% interval",
                  "new median",
                  "new 95% interval",
                  "ratio",
                  "ratio 95% interval",
                  "p",
                  "verdict"};
  // One index serves the names, both series and the comparisons, so these must hold the tests in
  // the same order.
  for (std::size_t test = 0; test < report.tests.size(); ++test) {
    const Summary &base = report.base.tests[test];
    const Summary &candidate = report.candidate.tests[test];
    const TestComparison &c = report.tests[test];
    table.rows.push_back(
        {test_names[test], significant_text(base.median),
         median_interval_text(base), significant_text(candidate.median),
         median_interval_text(candidate), fixed_text(c.ratio, 3),
         ratio_interval_text(c.ratio_interval.low, c.ratio_interval.high),
         p_value_text(c.p_value), verdict_text(c.verdict)});
  }
  const std::vector<std::string> warnings =
      comparison_warnings(report, report.base.series->name,
                          report.candidate.series->name, markdown_name);
  // The intervals and the verdict are words.
  std::string text = markdown_table(table, {false, false, true, false, true,
                                            false, true, false, true}) +
                     "\n";
  text += "Base: " + markdown_name(report.base.series->name) +
          "; new: " + markdown_name(report.candidate.series->name) +
          ". Ratio: NEW/BASE of the median \"It is\"; above 1, NEW is "
          "faster.\n";
  text += list_lines("", comparison_coverage_notes(report));
  const std::vector<std::string> notes =
      comparison_note_texts(report.notes, markdown_name);
  // One blank line parts the remarks from the paragraph above, whether there are notes, warnings
  // or both.
  if (!notes.empty() || !warnings.empty())
    text += "\n";
  return text + list_lines("- Note: ", notes) +
         list_lines("- Warning: ", warnings);
}

std::string rank_markdown(const RankReport &report) {
  return markdown_format(rank_document(report));
}

} // namespace complex32dynamic_stats
