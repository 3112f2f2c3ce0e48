#pragma once

// The cells of the reports' tables, each a text for readers and the exact
// value for programs, and the columns that every verb builds from them.

#include "analyse/analysis.hpp"
#include "analyse/statistics.hpp"
#include "report/document.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

Column figure_column(const std::string &header, const std::string &key,
                     unsigned audience = everyone);
Column word_column(const std::string &header, const std::string &key,
                   unsigned audience = everyone);
// Of two exact values; words to readers unless said otherwise.
Column interval_column(const std::string &header, const std::string &key,
                       ColumnKind kind = ColumnKind::word,
                       unsigned audience = everyone);

Cell count_cell(std::size_t count);
Cell word_cell(const std::string &word);
Cell name_cell(const std::string &name);
// A figure to four significant digits.
Cell figure_cell(double figure);
// A figure that readers need not see, such as an interval's coverage.
Cell exact_cell(double figure);
// A series' median interval, marked where it is not a 95 % one.
Cell median_interval_cell(const Summary &summary);
// Nothing known, in a column of the given number of exact values.
Cell empty_cell(std::size_t values = 1);
// Yes or no; nothing where the question does not arise.
Cell flag_cell(std::optional<bool> flag);

// How one series stands against another, or nothing for the base itself.
struct Against {
  double ratio = 1;
  Interval interval;
  double p_value = 1;
  Verdict verdict = Verdict::no_clear_difference;
  bool base = false;
};

// What the base of a ranking says in its row, in place of a verdict.
inline constexpr const char *base_verdict = "baseline";

Cell ratio_cell(const Against &against);
Cell ratio_interval_cell(const Against &against);
Cell p_value_cell(const Against &against);
Cell verdict_cell(const Against &against);

// A column together with how each item of a table fills it.
template <typename Item> struct ColumnOf {
  Column column;
  std::function<Cell(const Item &)> cell;
};

template <typename Item>
DocumentTable table_of(const std::vector<ColumnOf<Item>> &columns,
                       const std::vector<Item> &items) {
  DocumentTable table;
  for (const ColumnOf<Item> &column : columns)
    table.columns.push_back(column.column);
  for (const Item &item : items) {
    CellRow row;
    for (const ColumnOf<Item> &column : columns)
      row.push_back(column.cell(item));
    table.rows.push_back(row);
  }
  return table;
}

// The position of the column of that key among the table's columns, for
// a fold; 0 where there is none.
template <typename Item>
std::size_t column_at(const std::vector<ColumnOf<Item>> &columns,
                      const std::string &key) {
  for (std::size_t k = 0; k < columns.size(); ++k)
    if (columns[k].column.key == key)
      return k;
  return 0;
}

} // namespace complex32dynamic_stats
