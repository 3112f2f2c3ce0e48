/*
 * Writes a document table as HTML, long ones twice: first an open table of the top and bottom
 * rows, then the whole under a fold. Both come from table_html, which takes a list of row numbers,
 * so they differ only in the rows passed in. Rows and columns are handled as indices into the
 * table, and nothing is copied or reordered in the document itself. The rows carry no ids, only
 * links to the origins' rows, so repeating them does not repeat an anchor.
 */
#include "report/render/page/tables.hpp"

#include "report/render/page/markup.hpp"
#include "report/words.hpp"
#include "text/markup.hpp"

#include <algorithm>
#include <numeric>

namespace complex32dynamic_stats {

namespace {

// The rows that the open table shows: all of them, or its top and bottom.
std::vector<std::size_t> shown_rows(std::size_t count) {
  // With 12 rows all are shown; with 20, rows 0 to 4 and 15 to 19. The first test also guards the
  // subtraction, which is unsigned and would wrap for a count below five.
  std::vector<std::size_t> rows;
  for (std::size_t row = 0; row < count; ++row)
    if (count <= most_rows_shown || row < top_and_bottom_rows ||
        row >= count - top_and_bottom_rows)
      rows.push_back(row);
  return rows;
}

std::vector<std::size_t> every_row(std::size_t count) {
  std::vector<std::size_t> rows(count);
  std::iota(rows.begin(), rows.end(), 0);
  return rows;
}

std::vector<std::size_t> narrow_columns(const DocumentTable &table) {
  std::vector<std::size_t> columns = columns_for(table, readers);
  // The sort is stable so that columns with equal narrow_order keep the order in which columns_for
  // gave them.
  std::stable_sort(columns.begin(), columns.end(),
                   [&table](std::size_t first, std::size_t second) {
                     return table.columns[first].narrow_order <
                            table.columns[second].narrow_order;
                   });
  return columns;
}

const char *class_of(Meaning meaning) {
  // These are the class names that the style sheet selects by, as in td.verdict. A plain column
  // gets the empty text, for which cell writes no class attribute.
  switch (meaning) {
  case Meaning::name:
    return "name";
  case Meaning::ratio:
    return "ratio";
  case Meaning::p_value:
    return "p";
  case Meaning::interval:
    return "interval";
  case Meaning::verdict:
    return "verdict";
  case Meaning::plain:
    break;
  }
  return "";
}

// Names and verdicts are words, set to the left.
std::string header_html(const Column &column) {
  const bool words =
      column.meaning == Meaning::name || column.meaning == Meaning::verdict;
  const std::string &text =
      column.long_header.empty() ? column.header : column.long_header;
  return words ? element("th", text,
                         std::string("class=\"") + class_of(column.meaning) +
                             "\"")
               : element("th", text);
}

// An empty cell has no look of its own.
std::string cell_html(const Document &document, const DocumentTable &table,
                      std::size_t row, std::size_t column) {
  const Cell &one = table.rows[row][column];
  const Meaning meaning = table.columns[column].meaning;
  if (one.text.empty())
    return cell("");
  // A table may give origins for fewer rows than it has. A name beyond them has no row to lead to
  // and is written below as isolated text, without a link.
  if (meaning == Meaning::name && row < table.row_origins.size())
    return cell("<a href=\"#" + anchor_of(document, table.row_origins[row]) +
                    "\">" + written(one.text, html_name) + "</a>",
                class_of(meaning));
  return cell(xml_escaped(written(one.text, isolated_name)), class_of(meaning));
}

std::string row_html(const Document &document, const DocumentTable &table,
                     const std::vector<std::size_t> &columns, std::size_t row) {
  // Both optional parts are tested before they are read: without a base, or for a row without an
  // origin, the row is an ordinary one.
  const bool base = document.base_origin && row < table.row_origins.size() &&
                    table.row_origins[row] == *document.base_origin;
  std::string html = base ? "<tr class=\"baseline\">" : "<tr>";
  for (const std::size_t column : columns)
    html += cell_html(document, table, row, column);
  return html + "</tr>\n";
}

// The row that stands for the rows a table leaves out.
std::string gap_row(const Document &document, std::size_t left_out,
                    std::size_t columns) {
  const Noun &called = document.origins_called;
  return "<tr class=\"gap\"><td colspan=\"" + std::to_string(columns) +
         "\">&#8942; " +
         xml_escaped(count_text(left_out, called.one, called.many)) +
         " between</td></tr>\n";
}

std::string table_html(const Document &document, const DocumentTable &table,
                       const std::vector<std::size_t> &rows) {
  // The header, the rows and the span of the gap row share this one list, which keeps the cells
  // under their headings.
  const std::vector<std::size_t> columns = narrow_columns(table);
  std::string html = "<div class=\"scroll\"><table class=\"ranking\">\n<tr>";
  for (const std::size_t column : columns)
    html += header_html(table.columns[column]);
  html += "</tr>\n";
  for (std::size_t k = 0; k < rows.size(); ++k) {
    // A jump in the row numbers marks rows left out: 15 after 4 gives 15 - 4 - 1 = 10 between. The
    // numbers must ascend, since the unsigned subtraction would otherwise wrap. Rows missing
    // before the first or after the last listed one get no gap row.
    if (k > 0 && rows[k] != rows[k - 1] + 1)
      html += gap_row(document, rows[k] - rows[k - 1] - 1, columns.size());
    html += row_html(document, table, columns, rows[k]);
  }
  return html + "</table></div>\n";
}

} // namespace

std::string page_table(const Document &document, const DocumentTable &table) {
  const std::size_t count = table.rows.size();
  std::string html = table_html(document, table, shown_rows(count));
  // The same limit as in shown_rows: up to it the open table is already whole, and a fold would
  // only repeat it.
  if (count > most_rows_shown)
    html += folded(written(table.whole, isolated_name),
                   table_html(document, table, every_row(count)));
  return html;
}

} // namespace complex32dynamic_stats
