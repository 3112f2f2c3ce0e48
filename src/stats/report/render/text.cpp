#include "report/render/text.hpp"

#include "report/render/provenance.hpp"
#include "text/table_layout.hpp"

#include <algorithm>
#include <set>
#include <string>

namespace complex32dynamic_stats {

namespace {

constexpr std::size_t terminal_width = 80;

std::size_t widest_line(const std::string &text) {
  std::size_t widest = 0;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos;
       start = end + 1, end = text.find('\n', start))
    widest = std::max(widest, end - start);
  return widest;
}

std::vector<std::string> texts(const std::vector<Prose> &prose) {
  std::vector<std::string> lines;
  for (const Prose &one : prose)
    lines.push_back(written(one, text_name));
  return lines;
}

// The readers' columns from first to last (not included).
struct Slice {
  Row header;
  std::vector<Row> rows;
  std::vector<bool> words;
};

Slice slice_of(const DocumentTable &table,
               const std::vector<std::size_t> &columns, std::size_t first,
               std::size_t last, bool short_headers) {
  Slice slice;
  for (std::size_t k = first; k < last; ++k) {
    const Column &column = table.columns[columns[k]];
    slice.header.push_back(short_headers && !column.short_header.empty()
                               ? column.short_header
                               : column.header);
    slice.words.push_back(column.kind == ColumnKind::word);
  }
  for (const CellRow &cells : table.rows) {
    Row row;
    for (std::size_t k = first; k < last; ++k)
      row.push_back(written(cells[columns[k]].text, table_name));
    slice.rows.push_back(row);
  }
  return slice;
}

std::string slice_text(const Slice &slice) {
  return text_table({slice.header, slice.rows}, slice.words);
}

// The row folded under two rows of headers, its two halves aligned.
std::string under_headers(const Slice &before, const Slice &after) {
  Table table{before.header, {}};
  Row second_header = after.header;
  second_header.insert(second_header.begin(), "");
  table.rows.push_back(second_header);
  for (std::size_t k = 0; k < before.rows.size(); ++k) {
    table.rows.push_back(before.rows[k]);
    Row second = after.rows[k];
    second.insert(second.begin(), "");
    table.rows.push_back(second);
  }
  return text_table(table, before.words);
}

// The folded slice of a row as a line of its own: each figure after its
// header, each word alone, what is empty left out; wrapped, indented,
// where a long word such as a reason passes a terminal's width.
std::string labelled_line(const Slice &after, const Row &row) {
  std::string line = "   ";
  for (std::size_t k = 0; k < row.size(); ++k) {
    if (row[k].empty())
      continue;
    line += "  ";
    line += after.words[k] ? row[k] : after.header[k] + " " + row[k];
  }
  return wrapped(line);
}

std::string labelled(const Slice &before, const Slice &after) {
  const std::string first_lines = slice_text(before);
  std::string text;
  std::size_t row = 0;
  std::size_t start = 0;
  for (std::size_t end = first_lines.find('\n'); end != std::string::npos;
       start = end + 1, end = first_lines.find('\n', start)) {
    text += first_lines.substr(start, end + 1 - start);
    // The first line is the header's.
    if (start > 0)
      text += labelled_line(after, after.rows[row++]);
  }
  return text;
}

std::string one_line_text(const DocumentTable &table) {
  const std::vector<std::size_t> columns = columns_for(table, readers);
  return slice_text(slice_of(table, columns, 0, columns.size(), false));
}

// What makes tables alike: the same columns, as the per-test tables of a
// ranking.
std::string shape_of(const DocumentTable &table) {
  std::string shape = std::to_string(table.fold_at);
  for (const std::size_t column : columns_for(table, readers))
    shape += "\n" + table.columns[column].header;
  return shape;
}

// The shapes of the report's tables that fold: a shape folds where one of
// its tables would not fit a terminal in one line a row, so that tables
// alike keep one layout from table to table; a table of another shape
// keeps its rows on one line where they fit.
std::set<std::string> folded_shapes(const Document &document) {
  std::set<std::string> shapes;
  for (const Section &section : document.sections)
    if (section.table && section.table->fold_at != 0 &&
        widest_line(one_line_text(*section.table)) > terminal_width)
      shapes.insert(shape_of(*section.table));
  return shapes;
}

// In one line a row, or folded where the report folds its tables.
std::string table_text(const DocumentTable &table,
                       const std::set<std::string> &folded) {
  if (table.fold_at == 0 || !folded.contains(shape_of(table)))
    return one_line_text(table);
  const std::vector<std::size_t> columns = columns_for(table, readers);
  const auto fold = static_cast<std::size_t>(
      std::lower_bound(columns.begin(), columns.end(), table.fold_at) -
      columns.begin());
  const bool aligned = table.fold == Fold::under_headers;
  const Slice before = slice_of(table, columns, 0, fold, aligned);
  const Slice after = slice_of(table, columns, fold, columns.size(), aligned);
  return aligned ? under_headers(before, after) : labelled(before, after);
}

// A section about a series is introduced by its origin, which names it in
// place of the title.
std::string section_text(const Section &section,
                         const std::set<std::string> &folded) {
  std::string text;
  if (!section.title.empty() && !section.origin)
    text += written(section.title, text_name) + "\n";
  text += wrapped_lines("", texts(section.lines));
  if (section.table)
    text += table_text(*section.table, folded);
  return text;
}

// A role stands padded to the widest, "BASE " and "NEW  "; a name before
// " = ".
std::string label_text(const Document &document, const Origin &origin) {
  if (origin.label.empty())
    return "";
  if (!origin.role)
    return written(origin.label, text_name) + " = ";
  std::size_t widest = 0;
  for (const Origin &other : document.origins)
    if (other.role)
      widest = std::max(widest, other.label.size());
  return origin.label + std::string(widest - origin.label.size() + 1, ' ');
}

bool introduces_a_section(const Document &document, std::size_t origin) {
  return std::any_of(
      document.sections.begin(), document.sections.end(),
      [origin](const Section &section) { return section.origin == origin; });
}

// The origins that no section of its own introduces, each saying "the
// same machine" of the one before where it is.
std::string head_text(const Document &document) {
  std::string text;
  const Series *before = nullptr;
  for (std::size_t k = 0; k < document.origins.size(); ++k) {
    if (introduces_a_section(document, k))
      continue;
    const Origin &origin = document.origins[k];
    text += origin_text(label_text(document, origin), *origin.series, before);
    before = origin.series;
  }
  return text;
}

std::string legend_text(const Document &document) {
  return wrapped(written(document.unit, text_name)) +
         wrapped_lines("", texts(document.footnotes)) +
         wrapped_lines("", texts(document.explanations)) +
         wrapped_lines("Note: ", texts(document.notes)) +
         wrapped_lines(
             "Warning: ",
             texts(document.warning_digest.empty()
                       ? remark_texts(document, document.warnings, true)
                       : document.warning_digest)) +
         wrapped_lines("", texts(document.advice));
}

} // namespace

// Blocks apart by a blank line: the origins, each section (after its
// series, if it has one), the legend with the notes and warnings, then the
// headlines.
std::string text_format(const Document &document) {
  const std::set<std::string> folded = folded_shapes(document);
  std::vector<std::string> blocks;
  const std::string head = head_text(document);
  if (!head.empty())
    blocks.push_back(head);
  for (const Section &section : document.sections) {
    if (section.headline)
      continue;
    if (section.origin) {
      const Origin &origin = document.origins[*section.origin];
      blocks.push_back(
          origin_text(label_text(document, origin), *origin.series));
    }
    blocks.push_back(section_text(section, folded));
  }
  blocks.push_back(legend_text(document));
  for (const Section &section : document.sections)
    if (section.headline)
      blocks.push_back(section_text(section, folded));
  std::string text;
  for (const std::string &block : blocks)
    text += (text.empty() ? "" : "\n") + block;
  return text;
}

} // namespace complex32dynamic_stats
