#include "report/render/markdown.hpp"

#include "text/table_layout.hpp"

namespace complex32dynamic_stats {

namespace {

std::vector<std::string> texts(const std::vector<Prose> &prose) {
  std::vector<std::string> lines;
  for (const Prose &one : prose)
    lines.push_back(written(one, markdown_name));
  return lines;
}

std::string table_text(const DocumentTable &table) {
  Table layout;
  std::vector<bool> words;
  const std::vector<std::size_t> columns = columns_for(table, readers);
  for (const std::size_t k : columns) {
    layout.header.push_back(table.columns[k].header);
    words.push_back(table.columns[k].kind == ColumnKind::word);
  }
  for (const CellRow &cells : table.rows) {
    Row row;
    for (const std::size_t k : columns)
      row.push_back(written(cells[k].text, markdown_name));
    layout.rows.push_back(row);
  }
  return markdown_table(layout, words);
}

std::string section_text(const Section &section) {
  std::string text;
  if (!section.title.empty())
    text += "### " + written(section.title, markdown_name) + "\n\n";
  text += list_lines("- ", texts(section.lines));
  if (section.table)
    text += table_text(*section.table);
  return text + "\n";
}

// The unit and the first explanation in one paragraph, then each other
// explanation in one of its own, then the marks' footnotes.
std::string legend_text(const Document &document) {
  if (!document.brief_legend.empty())
    return written(document.brief_legend, markdown_name) + "\n" +
           list_lines("", texts(document.footnotes));
  const std::vector<std::string> explanations = texts(document.explanations);
  std::string text = written(document.unit, markdown_name);
  for (std::size_t k = 0; k < explanations.size(); ++k)
    text += (k == 0 ? " " : "\n\n") + explanations[k];
  return text + "\n" + list_lines("", texts(document.footnotes));
}

// The series read under names of their own, such as machines'; those
// under a role are named in the brief legend, and a section about a
// series is titled with its name.
std::string origins_text(const Document &document) {
  std::string text;
  for (const Origin &origin : document.origins)
    if (!origin.label.empty() && !origin.role)
      text += "- " + written(origin.label, markdown_name) + ": " +
              markdown_name(origin.series->name) + ", " +
              std::to_string(origin.series->runs.size()) + " runs\n";
  return text.empty() ? text : "\n" + text;
}

} // namespace

std::string markdown_format(const Document &document) {
  std::string text;
  for (const bool headline : {true, false})
    for (const Section &section : document.sections)
      if (section.headline == headline)
        text += section_text(section);
  text += legend_text(document) + origins_text(document);
  if (!document.notes.empty() || !document.warnings.empty())
    text += "\n";
  return text + list_lines("- Note: ", texts(document.notes)) +
         list_lines("- Warning: ",
                    texts(remark_texts(document, document.warnings)));
}

} // namespace complex32dynamic_stats
