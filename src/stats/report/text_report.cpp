/*
 * Turns the analysed reports of show, compare and rank into one string each for a terminal. Show
 * and compare are put together here: where each series came from, a table, the unit line, then
 * notes and warnings, with names passed through text_name. Rank takes another path: its report
 * becomes a Document first, which the text formatter lays out.
 */
#include "report/text_report.hpp"

#include "report/contents.hpp"
#include "report/provenance.hpp"
#include "report/rank_document.hpp"
#include "report/text_format.hpp"
#include "report/wording.hpp"
#include "text/number_text.hpp"
#include "text/table_layout.hpp"

namespace complex32dynamic_stats {

namespace {

// Two lines per test, to fit 80 columns: the medians of BASE and NEW, then
// the ratio and what it says.
std::string compare_text_table(const ComparisonReport &report) {
  // The second line of headings is the table's first body row, so each test's pair of lines sits
  // under a matching pair of headings.
  Table table{
      {"test", "base median", "95% interval", "new median", "95% interval"},
      {{"", "ratio", "95% interval", "p", "verdict"}}};
  // One index serves all three lists: base, candidate and comparison must hold the tests in the
  // order of test_names.
  for (std::size_t test = 0; test < report.tests.size(); ++test) {
    const Summary &base = report.base.tests[test];
    const Summary &candidate = report.candidate.tests[test];
    const TestComparison &c = report.tests[test];
    table.rows.push_back({test_names[test], significant_text(base.median),
                          median_interval_text(base),
                          significant_text(candidate.median),
                          median_interval_text(candidate)});
    table.rows.push_back(
        {"", fixed_text(c.ratio, 3),
         ratio_interval_text(c.ratio_interval.low, c.ratio_interval.high),
         p_value_text(c.p_value), verdict_text(c.verdict)});
  }
  // Columns 1, 3 and 5 hold words or intervals and are left-aligned; columns 2 and 4 hold plain
  // figures.
  return text_table(table, {true, false, true, false, true});
}

constexpr const char *ratio_line =
    "Ratio: NEW/BASE of the medians; above 1, NEW is faster. Verdict: the "
    "ratio's 95 % bootstrap interval excludes 1 and the Mann-Whitney "
    "p < 0.05.";

} // namespace

std::string show_text(const std::vector<SeriesReport> &reports) {
  std::string text;
  for (const SeriesReport &report : reports)
    text += origin_text("", *report.series) + "\n" +
            text_table(summary_table(report)) + "\n";
  text +=
      wrapped(unit_line) + wrapped_lines("", series_coverage_notes(reports));
  return text + wrapped_lines("Warning: ", series_warnings(reports, text_name));
}

// The series are named once, at the top; BASE and NEW stand for them.
std::string compare_text(const ComparisonReport &report) {
  // NEW is given BASE's series as the one before it, so a program or machine they share is not
  // told twice.
  return origin_text("BASE ", *report.base.series) +
         origin_text("NEW  ", *report.candidate.series, report.base.series) +
         "\n" + compare_text_table(report) + "\n" + wrapped(unit_line) +
         wrapped_lines("", comparison_coverage_notes(report)) +
         wrapped(ratio_line) +
         wrapped_lines("Note: ",
                       comparison_note_texts(report.notes, text_name)) +
         wrapped_lines("Warning: ",
                       comparison_warnings(report, "BASE", "NEW", text_name));
}

std::string rank_text(const RankReport &report) {
  return text_format(rank_document(report));
}

} // namespace complex32dynamic_stats
