/*
 * Turns a finished comparison of two series into one document: a table with a row for each test,
 * panels of the runs, notes, warnings and a record for programs. A row holds no figures, just the
 * report and a test's index, and the columns' functions read the report when table_of calls them.
 * One index serves the report's tests, both series' tests and the panels, so all of them must be
 * in the same order. compare_document builds the record last, because it is made from the notes
 * and warnings already put into the document.
 */
#include "report/build/compare.hpp"

#include "report/build/cells.hpp"
#include "report/build/records.hpp"
#include "report/build/runs_panels.hpp"
#include "report/words.hpp"
#include "text/number_text.hpp"

namespace complex32dynamic_stats {

namespace {

// Positions in document.origins as compare_document fills it, BASE first. A warning carries one of
// them to say which series it is about, so that list and these numbers must change together.
constexpr std::size_t base_origin = 0;
constexpr std::size_t candidate_origin = 1;

constexpr const char *ratio_line =
    "Ratio: NEW/BASE of the medians; above 1, NEW is faster. Verdict: the "
    "ratio's 95 % bootstrap interval excludes 1 and the Mann-Whitney "
    "p < 0.05.";

// Owns nothing: the report must outlive the building of the table. The index is into the tests of
// the report and of both its series, and into test_names.
struct TestRow {
  const ComparisonReport *report = nullptr;
  std::size_t test = 0;
};

// One series' figures of a test, its fields under its group ("base").
std::vector<ColumnOf<TestRow>>
series_columns(const std::string &group,
               SeriesReport ComparisonReport::*series) {
  // The member pointer picks the series, so one function serves base and candidate. The return
  // type is spelled out because a lambda would otherwise return a copy of the Summary for each
  // cell.
  auto summary = [series](const TestRow &row) -> const Summary & {
    return (row.report->*series).tests[row.test];
  };
  Column interval = interval_column(group + " 95% interval", "ci");
  interval.short_header = "95% interval";
  // Replaces the median and the interval alone; the runs, the coverage and the spread keep the
  // columns and audiences that SummaryColumns gives them.
  std::vector<ColumnOf<TestRow>> columns = summary_columns<TestRow>(
      summary, {.median = figure_column(group + " median", "median"),
                .interval = interval});
  // Both series use the same keys, such as "median" and "ci", so the group is what tells their
  // fields apart.
  for (ColumnOf<TestRow> &column : columns)
    column.column.group = group;
  return columns;
}

Section tests_section(const ComparisonReport &report) {
  std::vector<ColumnOf<TestRow>> columns = {
      {word_column("test", "test"),
       [](const TestRow &row) { return word_cell(test_names[row.test]); }}};
  append(columns, series_columns("base", &ComparisonReport::base));
  append(columns, series_columns("new", &ComparisonReport::candidate));
  Column ratio_interval = interval_column("ratio 95% interval", "ratio_ci");
  ratio_interval.short_header = "95% interval";
  append(columns, against_columns<TestRow>(
                      [](const TestRow &row) {
                        // The flag for the base keeps its default of false: BASE has columns here,
                        // not a row, so each row gets a real ratio and verdict.
                        return against(row.report->tests[row.test]);
                      },
                      ratio_interval));
  std::vector<TestRow> rows;
  for (std::size_t test = 0; test < report.tests.size(); ++test)
    rows.push_back({&report, test});
  Section section;
  section.table = table_of(columns, rows);
  // The fold comes after the test and eight columns for each series, at position 1 + 8 + 8 = 17.
  // It is looked up by key, and column_at gives 0 for a key it does not find, so renaming "ratio"
  // in against_columns would move the fold to the first column without an error.
  section.table->fold_at = column_at(columns, "ratio");
  section.table->fold = Fold::under_headers;
  return section;
}

std::vector<std::string>
comparison_coverage_notes(const ComparisonReport &report) {
  // Pointers into the report, the base's tests before the candidate's, so that one call draws up
  // the footnotes for the whole table.
  std::vector<const Summary *> summaries;
  for (const SeriesReport *series : {&report.base, &report.candidate})
    for (const Summary &summary : series->tests)
      summaries.push_back(&summary);
  return coverage_notes(summaries);
}

Prose machine_model_text(const Machine &machine) {
  return marked_name(machine.cpu) + " / " +
         std::to_string(machine.logical_processors) + " / " +
         marked_name(machine.os) + " " + marked_name(machine.os_version);
}

std::vector<Prose> comparison_note_texts(const ComparisonNotes &notes) {
  // An unknown origin stands alone: the notes on programs and machines are left out even where
  // they are set.
  if (notes.unknown_origin)
    return {unknown_origin_text};
  std::vector<Prose> texts;
  if (const auto &programs = notes.different_programs)
    texts.push_back("the series ran different program files (SHA-256 " +
                    short_sha256_text((*programs)[0]) + " and " +
                    short_sha256_text((*programs)[1]) + ")");
  if (const auto &machines = notes.different_machines)
    texts.push_back("the series come from different machines (" +
                    machine_model_text((*machines)[0]) + " and " +
                    machine_model_text((*machines)[1]) + ")");
  return texts;
}

Record origin_record(const Series &series) {
  return object_record({{"name", value_record(series.name)},
                        {"context", context_record(series)}});
}

// How NEW stands against BASE in a test, under its panel.
Prose caption(const TestComparison &c) {
  // Without a usable ratio the caption gives the verdict alone. Otherwise the ratio has three
  // decimals, so that 1.25 reads "NEW/BASE 1.250", followed by the interval, p and the verdict.
  if (c.verdict == Verdict::too_far_apart)
    return std::string("NEW/BASE: ") + verdict_text(c.verdict);
  return "NEW/BASE " + fixed_text(c.ratio, 3) + ", 95 % interval " +
         ratio_interval_text(c.ratio_interval.low, c.ratio_interval.high) +
         ", p " + p_value_text(c.p_value) + ": " + verdict_text(c.verdict);
}

// The runs of each test, BASE's and NEW's, on one axis: percent above or
// below BASE's median, unless the figures are too far apart for a ratio.
std::vector<RunsPanel> compare_panels(const ComparisonReport &report) {
  std::vector<RunsPanel> panels =
      test_panels({&report.base, &report.candidate});
  for (std::size_t test = 0; test < panels.size(); ++test) {
    const TestComparison &c = report.tests[test];
    panels[test].caption = caption(c);
    // Figures too far apart for a ratio have no common axis either.
    if (c.verdict != Verdict::too_far_apart)
      panels[test].reference = report.base.tests[test].median;
  }
  return panels;
}

} // namespace

Document compare_document(const ComparisonReport &report) {
  Document document;
  document.origins = {{"BASE", true, report.base.series},
                      {"NEW", true, report.candidate.series}};
  document.sections.push_back(tests_section(report));
  document.unit = unit_line;
  document.footnotes = comparison_coverage_notes(report);
  document.runs_panels = compare_panels(report);
  document.explanations = {ratio_line};
  document.brief_legend =
      "Base: " + marked_name(report.base.series->name) +
      "; new: " + marked_name(report.candidate.series->name) +
      ". Ratio: NEW/BASE of the median \"It is\"; above 1, NEW is faster.";
  document.notes = comparison_note_texts(report.notes);
  // BASE's warnings go in before NEW's, each with the position of its own series among the
  // origins.
  for (const auto &[origin, series] :
       {std::pair{base_origin, &report.base},
        std::pair{candidate_origin, &report.candidate}})
    for (const Prose &text : warning_texts(*series))
      document.warnings.push_back({origin, text});
  // The 0 given for "tests" is the position of the tests section, the first one pushed above; a
  // section put before it would need another number here.
  document.record = object_record(
      {{"base", origin_record(*report.base.series)},
       {"new", origin_record(*report.candidate.series)},
       {"bootstrap", bootstrap_record()},
       {"tests", section_rows_record(0)},
       {"notes", texts_record(document.notes)},
       {"warnings", texts_record(remark_texts(document, document.warnings))}});
  return document;
}

} // namespace complex32dynamic_stats
