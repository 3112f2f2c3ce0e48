#include "text/table_layout.hpp"

#include "text/utf8.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace complex32dynamic_stats {

namespace {

// The first column holds names; the others figures, aligned to the right,
// unless the table says which of them hold words.
bool holds_words(const std::vector<bool> &left_aligned, std::size_t column) {
  return column == 0 || (column < left_aligned.size() && left_aligned[column]);
}

// The columns a cell takes in a terminal, roughly: a character each, but
// none for the isolates around a name (U+2066 to U+2069), which show
// nothing.
std::size_t shown_width(std::string_view cell) {
  std::size_t width = 0;
  for (std::size_t k = 0; k < cell.size(); ++k) {
    const bool isolate = cell.substr(k, 2) == "\xe2\x81" &&
                         k + 2 < cell.size() &&
                         static_cast<unsigned char>(cell[k + 2]) >= 0xa6 &&
                         static_cast<unsigned char>(cell[k + 2]) <= 0xa9;
    if (isolate)
      k += 2;
    else if (!is_utf8_continuation(static_cast<unsigned char>(cell[k])))
      ++width;
  }
  return width;
}

} // namespace

std::string text_table(const Table &table,
                       const std::vector<bool> &left_aligned) {
  std::vector<std::size_t> widths(table.header.size());
  auto widen = [&widths](const Row &row) {
    for (std::size_t k = 0; k < row.size(); ++k)
      widths[k] = std::max(widths[k], shown_width(row[k]));
  };
  widen(table.header);
  for (const Row &row : table.rows)
    widen(row);
  auto is_left = [&left_aligned](std::size_t k) {
    return holds_words(left_aligned, k);
  };
  auto line = [&widths, &is_left](const Row &row) {
    std::string text;
    for (std::size_t k = 0; k < row.size(); ++k) {
      const std::string padding(widths[k] - shown_width(row[k]), ' ');
      if (k > 0)
        text += "  ";
      text += is_left(k) ? row[k] + padding : padding + row[k];
    }
    while (text.ends_with(' '))
      text.pop_back();
    return text + "\n";
  };
  std::string text = line(table.header);
  for (const Row &row : table.rows)
    text += line(row);
  return text;
}

namespace {

// Where a long line may break: at a space, but not before a figure, its
// "%" nor a sign that compares it, which read with the word before them
// ("processor 17", "5 %", "p < 0.05"). The last such place within the
// width, else the first after it.
std::size_t break_at(std::string_view line, std::size_t width) {
  std::size_t found = std::string_view::npos;
  for (std::size_t k = 1; k + 1 < line.size(); ++k) {
    const char next = line[k + 1];
    if (line[k] != ' ' || line[k - 1] == ' ' ||
        std::string_view("%<>=").find(next) != std::string_view::npos ||
        (next >= '0' && next <= '9'))
      continue;
    if (k > width && found != std::string_view::npos)
      break;
    found = k;
    if (k > width)
      break;
  }
  return found;
}

} // namespace

// Breaks a long line so that it reads in an 80-column terminal; the lines
// after the first are indented two more spaces than it. A word longer than
// a line, such as a path, stays whole.
std::string wrapped(std::string_view line) {
  constexpr std::size_t width = 80;
  const std::size_t margin = line.find_first_not_of(' ');
  const std::string indent((margin == std::string_view::npos ? 0 : margin) + 2,
                           ' ');
  std::string text;
  std::string_view prefix;
  while (prefix.size() + line.size() > width) {
    const std::size_t space = break_at(line, width - prefix.size());
    if (space == std::string_view::npos)
      break;
    text += std::string(prefix) + std::string(line.substr(0, space)) + "\n";
    const std::size_t next = line.find_first_not_of(' ', space);
    if (next == std::string_view::npos)
      return text;
    line = line.substr(next);
    prefix = indent;
  }
  return text + std::string(prefix) + std::string(line) + "\n";
}

std::string markdown_table(const Table &table,
                           const std::vector<bool> &left_aligned) {
  auto line = [](const Row &row) {
    std::string text = "|";
    for (const std::string &cell : row)
      text += " " + cell + " |";
    return text + "\n";
  };
  std::string text = line(table.header) + "|";
  for (std::size_t k = 0; k < table.header.size(); ++k)
    text += holds_words(left_aligned, k) ? "---|" : "---:|";
  text += "\n";
  for (const Row &row : table.rows)
    text += line(row);
  return text;
}

namespace {

bool is_number(const std::string &text) {
  double value = 0;
  const char *end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars reads "-inf" and "-nan(0x1)" too, which a name may be.
  return error == std::errc() && stop == end && std::isfinite(value);
}

// A spreadsheet takes a cell that starts with one of these for a formula,
// which may run a command or reach out to a server: a name from another
// host such as "=HYPERLINK(...)" is written with a quote before it, so that
// it reads as text. Figures are written as they are.
bool may_start_a_formula(const std::string &cell) {
  return !cell.empty() &&
         std::string_view("=+-@\t\r").find(cell.front()) !=
             std::string_view::npos &&
         !is_number(cell);
}

std::string csv_cell(const std::string &cell) {
  const std::string text = may_start_a_formula(cell) ? "'" + cell : cell;
  if (text.find_first_of(",\"\r\n") == std::string::npos)
    return text;
  std::string quoted = "\"";
  for (char c : text)
    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

} // namespace

std::string csv_table(const Table &table) {
  auto line = [](const Row &row) {
    std::string text;
    for (std::size_t k = 0; k < row.size(); ++k) {
      text += (k == 0 ? "" : ",");
      text += csv_cell(row[k]);
    }
    return text + "\n";
  };
  std::string text = line(table.header);
  for (const Row &row : table.rows)
    text += line(row);
  return text;
}

std::string list_lines(const char *prefix,
                       const std::vector<std::string> &lines) {
  std::string text;
  for (const std::string &line : lines)
    text += std::string(prefix) + line + "\n";
  return text;
}

std::string wrapped_lines(const char *prefix,
                          const std::vector<std::string> &lines) {
  std::string text;
  for (const std::string &line : lines)
    text += wrapped(std::string(prefix) + line);
  return text;
}

std::string list_text(const std::vector<std::string> &words,
                      const std::string &conjunction) {
  std::string text;
  for (std::size_t k = 0; k < words.size(); ++k)
    text += (k == 0                  ? std::string()
             : k + 1 == words.size() ? " " + conjunction + " "
                                     : std::string(", ")) +
            words[k];
  return text;
}

std::string alternatives_text(const std::vector<std::string> &words) {
  return list_text(words, "or");
}

} // namespace complex32dynamic_stats
