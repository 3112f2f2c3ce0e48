/*
 * Builds show's document in one pass over the reports, then adds what spans them all: notes,
 * panels and the record. Within the pass, a series' origin, section and warnings share the index
 * k, and that index is how they find one another later. The document holds pointers to the series,
 * which must outlive it.
 */
#include "report/build/show.hpp"

#include "report/build/cells.hpp"
#include "report/build/records.hpp"
#include "report/build/runs_panels.hpp"
#include "report/words.hpp"

namespace complex32dynamic_stats {

namespace {

// Points into the report's tests instead of copying; the index is kept beside it because the
// test's name is looked up by it.
struct TestRow {
  const Summary *summary = nullptr;
  std::size_t test = 0;
};

// Records name the test last, after its figures.
DocumentTable series_table(const SeriesReport &report) {
  // The test's name is a column twice, with different audiences: first for readers and rows, last
  // for records.
  const ColumnOf<TestRow> test = {
      word_column("test", "test", readers | rows),
      [](const TestRow &row) { return word_cell(test_names[row.test]); }};
  std::vector<ColumnOf<TestRow>> columns = {test};
  append(columns,
         summary_columns<TestRow>(
             [](const TestRow &row) -> const Summary & { return *row.summary; },
             {.runs = figure_column("runs", "runs"),
              .interval =
                  interval_column("95% interval", "ci", ColumnKind::figure),
              .spread = everyone}));
  // Reuses the cell function of the first column, so both give the same word.
  columns.push_back({word_column("test", "test", records), test.cell});
  std::vector<TestRow> rows;
  for (std::size_t k = 0; k < report.tests.size(); ++k)
    rows.push_back({&report.tests[k], k});
  return table_of(columns, rows);
}

std::vector<std::string>
series_coverage_notes(const std::vector<SeriesReport> &reports) {
  std::vector<const Summary *> summaries;
  for (const SeriesReport &report : reports)
    for (const Summary &summary : report.tests)
      summaries.push_back(&summary);
  return coverage_notes(summaries);
}

} // namespace

Document show_document(const std::vector<SeriesReport> &reports) {
  Document document;
  std::vector<Record> series;
  for (std::size_t k = 0; k < reports.size(); ++k) {
    const Series &one = *reports[k].series;
    // The empty label makes remark_text fall back on the series' own name.
    document.origins.push_back({"", false, &one});
    Section section;
    section.title = marked_name(one.name);
    section.key = one.name;
    section.origin = k;
    section.table = series_table(reports[k]);
    // One section is added per report, so this one's index is k, which section_rows_record(k)
    // below relies on.
    document.sections.push_back(section);
    series.push_back(object_record({{"name", value_record(one.name)},
                                    {"context", context_record(one)},
                                    {"tests", section_rows_record(k)}}));
    for (const Prose &text : warning_texts(reports[k]))
      document.warnings.push_back({k, text});
  }
  document.section_key_heading = "series";
  document.unit = unit_line;
  document.footnotes = series_coverage_notes(reports);
  std::vector<const SeriesReport *> drawn;
  for (const SeriesReport &report : reports)
    drawn.push_back(&report);
  document.runs_panels = test_panels(drawn);
  // Comes after the loop because remark_texts looks up each warning's origin in the document.
  document.record = object_record(
      {{"series", list_record(std::move(series))},
       {"warnings", texts_record(remark_texts(document, document.warnings))}});
  return document;
}

} // namespace complex32dynamic_stats
