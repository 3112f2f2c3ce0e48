#include "report/markdown_report.hpp"

#include "report/contents.hpp"
#include "report/wording.hpp"
#include "text/number_text.hpp"
#include "text/table_layout.hpp"

namespace complex32dynamic_stats {

std::string show_markdown(const std::vector<SeriesReport> &reports) {
  std::string text;
  for (const SeriesReport &report : reports)
    text += "### " + report.series->name + "\n\n" +
            markdown_table(summary_table(report)) + "\n";
  text += std::string(unit_line) + "\n" +
          list_lines("", series_coverage_notes(reports));
  const std::vector<std::string> warnings = series_warnings(reports);
  if (warnings.empty())
    return text;
  return text + "\n" + list_lines("- Warning: ", warnings);
}

std::string compare_markdown(const ComparisonReport &report) {
  Table table;
  table.header = {"test",
                  "base median",
                  "base 95% interval",
                  "new median",
                  "new 95% interval",
                  "ratio",
                  "ratio 95% interval",
                  "p",
                  "verdict"};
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
  const std::vector<std::string> warnings = comparison_warnings(
      report, report.base.series->name, report.candidate.series->name);
  // The intervals and the verdict are words.
  std::string text = markdown_table(table, {false, false, true, false, true,
                                            false, true, false, true}) +
                     "\n";
  text += "Base: " + report.base.series->name +
          "; new: " + report.candidate.series->name +
          ". Ratio: NEW/BASE of the median \"It is\"; above 1, NEW is "
          "faster.\n";
  text += list_lines("", comparison_coverage_notes(report));
  const std::vector<std::string> notes = comparison_note_texts(report.notes);
  if (!notes.empty() || !warnings.empty())
    text += "\n";
  return text + list_lines("- Note: ", notes) +
         list_lines("- Warning: ", warnings);
}

std::string rank_markdown(const RankReport &report) {
  std::string text =
      "### Slower than their peers\n\n" + list_lines("- ", peer_lines(report)) +
      "\n### Overall, fastest first\n\n" +
      markdown_table(overall_table(report), overall_word_columns) + "\n";
  for (std::size_t test = 0; test < report.order.size(); ++test)
    text += "### " + std::string(test_names[test]) + ", fastest first\n\n" +
            markdown_table(ranking_table(report, test), ranking_word_columns) +
            "\n";
  text += std::string(unit_line) + " " + ranking_ratio_line(report) + "\n\n" +
          overall_rule_text(report) + "\n\n" + peers_rule_text(report.peers) +
          "\n" + list_lines("", ranking_coverage_notes(report)) + "\n";
  for (const RankedMachine &machine : report.machines)
    text += "- " + machine.name + ": " + machine.report.series->name + ", " +
            std::to_string(machine.report.series->runs.size()) + " runs\n";
  const std::vector<std::string> warnings = ranking_warnings(report);
  const std::vector<std::string> notes = ranking_note_texts(report);
  if (!notes.empty() || !warnings.empty())
    text += "\n";
  return text + list_lines("- Note: ", notes) +
         list_lines("- Warning: ", warnings);
}

} // namespace complex32dynamic_stats
