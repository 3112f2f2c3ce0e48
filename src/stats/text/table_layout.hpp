#pragma once

// Tables laid out for a terminal, markdown or CSV, and long lines broken
// to fit a terminal.

#include <string>
#include <string_view>
#include <vector>

namespace complex32dynamic_stats {

using Row = std::vector<std::string>;

struct Table {
  Row header;
  std::vector<Row> rows;
};

// Aligned columns: the first and the left_aligned ones hold words, aligned
// to the left, the others figures, aligned to the right. Markdown says so in
// its separator row.
std::string text_table(const Table &table,
                       const std::vector<bool> &left_aligned = {});
std::string markdown_table(const Table &table,
                           const std::vector<bool> &left_aligned = {});
// CSV as RFC 4180 has it; a cell that a spreadsheet would take for a
// formula is written with a quote before it.
std::string csv_table(const Table &table);

// The line broken to fit 80 columns, with a line end.
std::string wrapped(std::string_view line);
// Each line after the same prefix, such as "Warning: ", as is or wrapped.
std::string list_lines(const char *prefix,
                       const std::vector<std::string> &lines);
std::string wrapped_lines(const char *prefix,
                          const std::vector<std::string> &lines);

// The words as a list of choices, as "text, markdown, csv or json".
std::string alternatives_text(const std::vector<std::string> &words);
// The words as a list, the last joined by the conjunction: "a, b and c".
std::string list_text(const std::vector<std::string> &words,
                      const std::string &conjunction);

} // namespace complex32dynamic_stats
