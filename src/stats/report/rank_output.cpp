/*
 * Writes a ranking report as csv, json, markdown or plain text. The two formats for people share
 * one table builder that rounds its figures, while csv and json read the report directly and keep
 * the figures exact. In all of them a place is a position in the test's order, and the entries of
 * that order are indices into the report's machines. The baseline is compared with nothing, so
 * each builder writes fixed values for it where the others have a comparison.
 */
#include "report/rank_output.hpp"

#include "report/contents.hpp"
#include "report/json_report.hpp"
#include "report/provenance.hpp"
#include "text/number_text.hpp"
#include "text/table_layout.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace complex32dynamic_stats {

using json = nlohmann::ordered_json;

namespace {

// The widest line, in characters, that the text format accepts before it splits a machine's row in
// two.
constexpr std::size_t terminal_width = 80;
// Stands where the other machines have a verdict, as the baseline has none against itself.
constexpr const char *baseline_verdict = "baseline";

std::string ratio_line(const RankReport &report) {
  return "Ratio: each machine's median over that of the baseline, " +
         report.machines[report.baseline].name +
         "; above 1, faster. Verdict: the ratio's 95 % bootstrap interval "
         "excludes 1 and the Mann-Whitney p < 0.05.";
}

// What a marked interval of too few runs is instead of a 95 % one.
std::vector<std::string> all_coverage_notes(const RankReport &report) {
  // Pointers into the report, valid while it lives. All machines and tests are gathered before the
  // one call, so the notes cover the whole ranking and not each table apart.
  std::vector<const Summary *> summaries;
  for (const RankedMachine &machine : report.machines)
    for (const Summary &summary : machine.report.tests)
      summaries.push_back(&summary);
  return coverage_notes(summaries);
}

// Each warning is given with its machine's name, since the list no longer shows which machine it
// came from. The order is that of the machines in the report, not of any ranking.
std::vector<std::string> all_warnings(const RankReport &report) {
  std::vector<std::string> warnings;
  for (const RankedMachine &machine : report.machines) {
    const std::vector<std::string> named =
        named_warnings(machine.report, machine.name);
    warnings.insert(warnings.end(), named.begin(), named.end());
  }
  return warnings;
}

// The place, machine, median and interval of each machine, then how it
// stands against the baseline: in one row or, where that is too wide, in a
// second row under the median.
Table readable_ranking(const RankReport &report, std::size_t test,
                       bool two_lines) {
  Table table;
  table.header = {"#", "machine", "median", "95% interval"};
  // The split layout has five columns: the ratio goes under the median and its interval under the
  // median's, so only the verdict needs a further column, whose header is blank.
  const Row against_header =
      two_lines ? Row{""} : Row{"ratio", "95% interval", "verdict"};
  table.header.insert(table.header.end(), against_header.begin(),
                      against_header.end());
  std::size_t place = 0;
  for (const std::size_t k : report.order[test]) {
    const RankedMachine &machine = report.machines[k];
    const Summary &summary = machine.report.tests[test];
    const TestComparison &c = machine.against_baseline[test];
    // Written to three decimals like the computed ratios, so that the column lines up.
    Row against = {"1.000", "", baseline_verdict};
    if (k != report.baseline)
      against = {fixed_text(c.ratio, 3), ratio_interval_text(c.ratio_interval),
                 verdict_text(c.verdict)};
    Row row = {std::to_string(++place), machine.name,
               significant_text(summary.median), median_interval_text(summary)};
    // The one-line row has 4 + 3 = 7 cells, as many as the header and the list of word columns.
    if (!two_lines) {
      row.insert(row.end(), against.begin(), against.end());
      table.rows.push_back(row);
      continue;
    }
    // Fills the fifth column, which only the second row uses, so that both rows are as long as the
    // header.
    row.push_back("");
    table.rows.push_back(row);
    // A ratio of 1.000 would tell nothing on a line of its own, so the baseline's second row says
    // what it is instead.
    if (k == report.baseline)
      table.rows.push_back({"", "  the baseline", "", "", ""});
    else
      table.rows.push_back({"", "  ratio", against[0], against[1], against[2]});
  }
  return table;
}

// The columns of a ranking in one row per machine that hold words: the
// machine, the intervals and the verdict.
const std::vector<bool> one_line_words = {false, true, false, true,
                                          false, true, true};

// Measures bytes between line breaks, so "ab\nabcd\n" gives 4. Text after the last break is not
// measured; a table must end its last line with one.
std::size_t widest_line(const std::string &text) {
  std::size_t widest = 0;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos;
       start = end + 1, end = text.find('\n', start))
    widest = std::max(widest, end - start);
  return widest;
}

std::string text_ranking(const RankReport &report, std::size_t test) {
  // The table is laid out before the choice is made, because its width depends on the longest name
  // and figures in this test. One test may therefore be split while another is not.
  const std::string one_line =
      text_table(readable_ranking(report, test, false), one_line_words);
  // A line of exactly 80 still fits; one of 81 makes the whole table use two rows for each
  // machine.
  if (widest_line(one_line) <= terminal_width)
    return one_line;
  // The flags are for the five columns of the split layout: machine, interval and verdict hold
  // words, place and median numbers.
  return text_table(readable_ranking(report, test, true),
                    {false, true, false, true, true});
}

// One flat table for all tests, with the test's name in each row, so that a program can filter it.
// Low and high ends have columns of their own.
Table exact_ranking(const RankReport &report) {
  Table table;
  table.header = {"test",         "rank",          "machine", "runs",
                  "median",       "ci_low",        "ci_high", "ratio",
                  "ratio_ci_low", "ratio_ci_high", "p_value", "verdict"};
  for (std::size_t test = 0; test < report.order.size(); ++test) {
    // Starts again for each test, so the places count from 1 within it.
    std::size_t place = 0;
    for (const std::size_t k : report.order[test]) {
      const RankedMachine &machine = report.machines[k];
      const Summary &s = machine.report.tests[test];
      const TestComparison &c = machine.against_baseline[test];
      Row row = {test_names[test],
                 std::to_string(++place),
                 machine.name,
                 std::to_string(s.runs),
                 exact_text(s.median),
                 exact_text(s.median_interval.low),
                 exact_text(s.median_interval.high)};
      // Five cells follow the first seven in either case, which makes the twelve of the header.
      // The baseline leaves both interval ends and the p-value empty, so that the later columns do
      // not shift.
      if (k == report.baseline)
        row.insert(row.end(), {"1", "", "", "", baseline_verdict});
      else
        row.insert(row.end(),
                   {exact_text(c.ratio), exact_text(c.ratio_interval.low),
                    exact_text(c.ratio_interval.high), exact_text(c.p_value),
                    verdict_text(c.verdict)});
      table.rows.push_back(row);
    }
  }
  return table;
}

// The place is not written out: it is the position in the ranking array, so the order must be
// kept. The ordered json type keeps the members of each object in the order they are added.
json json_ranking(const RankReport &report) {
  json tests = json::array();
  for (std::size_t test = 0; test < report.order.size(); ++test) {
    json ranking = json::array();
    for (const std::size_t k : report.order[test]) {
      const RankedMachine &machine = report.machines[k];
      const TestComparison &c = machine.against_baseline[test];
      json entry = {{"machine", machine.name}};
      // Merges the summary's members into the entry, next to the machine's name, instead of
      // nesting them.
      entry.update(summary_json(machine.report.tests[test]));
      // The baseline keeps all the keys the others have, with a ratio of 1 and null for the
      // interval ends and the p-value, so a reader need not test whether a key is there.
      const bool baseline = k == report.baseline;
      entry["ratio"] = baseline ? 1.0 : c.ratio;
      entry["ratio_ci_low"] = baseline ? json() : json(c.ratio_interval.low);
      entry["ratio_ci_high"] = baseline ? json() : json(c.ratio_interval.high);
      entry["p_value"] = baseline ? json() : json(c.p_value);
      entry["verdict"] = baseline ? baseline_verdict : verdict_text(c.verdict);
      ranking.push_back(entry);
    }
    tests.push_back({{"test", test_names[test]}, {"ranking", ranking}});
  }
  // What belongs to a machine and not to a test is written once here; the rankings refer to it by
  // name.
  json machines = json::array();
  for (const RankedMachine &machine : report.machines)
    machines.push_back({{"name", machine.name},
                        {"source", machine.report.series->name},
                        {"runs", machine.report.series->runs.size()},
                        {"context", context_json(*machine.report.series)},
                        {"warnings", machine.report.warnings}});
  // The seed and the number of resamples go with the figures, since a bootstrap interval depends
  // on both.
  return {{"baseline", report.machines[report.baseline].name},
          {"bootstrap",
           {{"seed", bootstrap_seed}, {"resamples", bootstrap_resamples}}},
          {"machines", machines},
          {"tests", tests},
          {"notes", report.notes},
          {"warnings", all_warnings(report)}};
}

std::string markdown_ranking(const RankReport &report) {
  std::string text;
  // Markdown is always given the one-line layout, as the terminal's width does not bind it.
  for (std::size_t test = 0; test < report.order.size(); ++test)
    text +=
        "### " + std::string(test_names[test]) + ", fastest first\n\n" +
        markdown_table(readable_ranking(report, test, false), one_line_words) +
        "\n";
  text += std::string(unit_line) + " " + ratio_line(report) + "\n" +
          list_lines("", all_coverage_notes(report)) + "\n";
  for (const RankedMachine &machine : report.machines)
    text += "- " + machine.name + ": " + machine.report.series->name + ", " +
            std::to_string(machine.report.series->runs.size()) + " runs\n";
  const std::vector<std::string> warnings = all_warnings(report);
  if (!report.notes.empty() || !warnings.empty())
    text += "\n";
  return text + list_lines("- Note: ", report.notes) +
         list_lines("- Warning: ", warnings);
}

} // namespace

// Three formats return from the switch; text leaves it and is put together below.
std::string rank_output(const RankReport &report, Format format) {
  switch (format) {
  case Format::csv:
    return csv_table(exact_ranking(report));
  case Format::json:
    return json_ranking(report).dump(2) + "\n";
  case Format::markdown:
    return markdown_ranking(report);
  case Format::text:
    break;
  }
  std::string text;
  // Follows the loop by one, so that a series on the same machine as the one just printed can say
  // so in short. Only direct neighbours are compared; the first has none before it.
  const Series *before = nullptr;
  for (const RankedMachine &machine : report.machines) {
    const Series &series = *machine.report.series;
    text += origin_text(machine.name + " = ", series, before);
    before = &series;
  }
  // Each test picks its own layout, after the origins have said what the machine names stand for.
  for (std::size_t test = 0; test < report.order.size(); ++test) {
    text += '\n';
    text += test_names[test];
    text += ", fastest first\n";
    text += text_ranking(report, test);
  }
  return text + "\n" + wrapped(unit_line) +
         wrapped_lines("", all_coverage_notes(report)) +
         wrapped(ratio_line(report)) + wrapped_lines("Note: ", report.notes) +
         wrapped_lines("Warning: ", all_warnings(report));
}

} // namespace complex32dynamic_stats
