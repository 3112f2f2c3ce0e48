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

// How a comparison stands, its base's row or another's.
template <typename Comparison>
Against against(const Comparison &comparison, bool base = false) {
  return {comparison.ratio, comparison.ratio_interval, comparison.p_value,
          comparison.verdict, base};
}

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

template <typename Item>
void append(std::vector<ColumnOf<Item>> &columns,
            const std::vector<ColumnOf<Item>> &more) {
  columns.insert(columns.end(), more.begin(), more.end());
}

// The columns that say how each item stands against the base, which of
// gives: its ratio, the ratio's interval in the column given, p and the
// verdict. On a narrow screen the ratio and the verdict come first.
template <typename Item, typename AgainstOf>
std::vector<ColumnOf<Item>> against_columns(const AgainstOf &of,
                                            const Column &interval) {
  std::vector<ColumnOf<Item>> columns = {
      {figure_column("ratio", "ratio"),
       [of](const Item &item) { return ratio_cell(of(item)); }},
      {interval,
       [of](const Item &item) { return ratio_interval_cell(of(item)); }},
      {figure_column("p", "p_value"),
       [of](const Item &item) { return p_value_cell(of(item)); }},
      {word_column("verdict", "verdict"),
       [of](const Item &item) { return verdict_cell(of(item)); }},
  };
  const Meaning meanings[] = {Meaning::ratio, Meaning::interval,
                              Meaning::p_value, Meaning::verdict};
  const unsigned narrow_orders[] = {1, 4, 3, 2};
  for (std::size_t k = 0; k < columns.size(); ++k) {
    columns[k].column.meaning = meanings[k];
    columns[k].column.narrow_order = narrow_orders[k];
  }
  return columns;
}

// The columns of a test's summary and who reads them: the runs, the
// median, its interval and the interval's coverage as given, then the
// percentiles and extremes (p10, p90, min, max) for the spread's audience.
struct SummaryColumns {
  Column runs = figure_column("runs", "runs", programs);
  Column median = figure_column("median", "median");
  Column interval = interval_column("95% interval", "ci");
  Column coverage = figure_column("ci_coverage", "ci_coverage", programs);
  unsigned spread = records;
};

// Those columns of each item's summary, which summary gives.
template <typename Item, typename SummaryOf>
std::vector<ColumnOf<Item>> summary_columns(const SummaryOf &summary,
                                            const SummaryColumns &shown) {
  auto figure = [summary](const Column &column, double Summary::*member) {
    return ColumnOf<Item>{column, [summary, member](const Item &item) {
                            return figure_cell(summary(item).*member);
                          }};
  };
  auto spread = [&](const char *key, double Summary::*member) {
    return figure(figure_column(key, key, shown.spread), member);
  };
  return {
      {shown.runs,
       [summary](const Item &item) { return count_cell(summary(item).runs); }},
      figure(shown.median, &Summary::median),
      {shown.interval,
       [summary](const Item &item) {
         return median_interval_cell(summary(item));
       }},
      {shown.coverage,
       [summary](const Item &item) {
         return exact_cell(summary(item).median_interval_coverage);
       }},
      spread("p10", &Summary::p10),
      spread("p90", &Summary::p90),
      spread("min", &Summary::min),
      spread("max", &Summary::max),
  };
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
