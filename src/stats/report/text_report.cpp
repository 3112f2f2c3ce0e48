#include "report/text_report.hpp"

#include "report/contents.hpp"
#include "report/provenance.hpp"
#include "report/wording.hpp"
#include "text/number_text.hpp"
#include "text/table_layout.hpp"

namespace complex32dynamic_stats {

namespace {

// Two lines per test, to fit 80 columns: the medians of BASE and NEW, then
// the ratio and what it says.
std::string compare_text_table(const ComparisonReport &report) {
  Table table{
      {"test", "base median", "95% interval", "new median", "95% interval"},
      {{"", "ratio", "95% interval", "p", "verdict"}}};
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
  return text_table(table, {true, false, true, false, true});
}

constexpr const char *ratio_line =
    "Ratio: NEW/BASE of the medians; above 1, NEW is faster. Verdict: the "
    "ratio's 95 % bootstrap interval excludes 1 and the Mann-Whitney "
    "p < 0.05.";

constexpr std::size_t terminal_width = 80;

std::size_t widest_line(const std::string &text) {
  std::size_t widest = 0;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos;
       start = end + 1, end = text.find('\n', start))
    widest = std::max(widest, end - start);
  return widest;
}

// A ranking's cells from the ratio on, on a line of their own under the
// machine's: "ratio 0.981  [0.967, 0.993]  p 0.0018  slower".
std::string against_line(const Row &row, std::size_t ratio_column) {
  std::string line = "     ratio " + row[ratio_column];
  if (!row[ratio_column + 1].empty())
    line += "  " + row[ratio_column + 1];
  if (!row[ratio_column + 2].empty())
    line += "  p " + row[ratio_column + 2];
  return line + "  " + row[ratio_column + 3] + "\n";
}

// A ranking in one line per machine where that fits 80 columns, else in
// two: the columns before the ratio, then under them how the machine
// stands against the baseline.
std::string fitted_ranking(const Table &table,
                           const std::vector<bool> &word_columns) {
  const std::string one_line = text_table(table, word_columns);
  if (widest_line(one_line) <= terminal_width)
    return one_line;
  const std::size_t ratio_column = table.header.size() - 4;
  Table before{
      {table.header.begin(),
       table.header.begin() + static_cast<std::ptrdiff_t>(ratio_column)},
      {}};
  for (const Row &row : table.rows)
    before.rows.emplace_back(
        row.begin(), row.begin() + static_cast<std::ptrdiff_t>(ratio_column));
  const std::string first_lines = text_table(
      before, std::vector<bool>(word_columns.begin(),
                                word_columns.begin() +
                                    static_cast<std::ptrdiff_t>(ratio_column)));
  std::string text;
  std::size_t row = 0;
  std::size_t start = 0;
  for (std::size_t end = first_lines.find('\n'); end != std::string::npos;
       start = end + 1, end = first_lines.find('\n', start)) {
    text += first_lines.substr(start, end + 1 - start);
    // The first line is the header's.
    if (start > 0)
      text += against_line(table.rows[row++], ratio_column);
  }
  return text;
}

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

// A terminal shows the end of a report, so the report ends with what the
// reader came for: the machines slower than their peers and the overall
// ranking, after the tests' rankings, the legend and the warnings.
std::string rank_text(const RankReport &report) {
  std::string text;
  const Series *before = nullptr;
  for (const RankedMachine &machine : report.machines) {
    const Series &series = *machine.report.series;
    text += origin_text(text_name(machine.name) + " = ", series, before);
    before = &series;
  }
  for (std::size_t test = 0; test < report.order.size(); ++test) {
    text += '\n';
    text += test_names[test];
    text += ", fastest first\n";
    text += fitted_ranking(ranking_table(report, test, text_name),
                           ranking_word_columns);
  }
  text += '\n';
  text +=
      wrapped(unit_line) + wrapped_lines("", ranking_coverage_notes(report)) +
      wrapped(ranking_ratio_line(report, text_name)) +
      wrapped(overall_rule_text(report, text_name)) +
      wrapped(peers_rule_text(report.peers)) +
      wrapped_lines("Note: ", ranking_note_texts(report, text_name)) +
      wrapped_lines("Warning: ", grouped_ranking_warnings(report, text_name)) +
      wrapped_lines("", runs_hint(report));
  text += "\nSlower than their peers\n";
  text += wrapped_lines("", peer_lines(report, text_name));
  text += "\nOverall, fastest first\n";
  text +=
      fitted_ranking(overall_table(report, text_name), overall_word_columns);
  return text;
}

} // namespace complex32dynamic_stats
