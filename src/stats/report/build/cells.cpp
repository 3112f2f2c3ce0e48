/*
 * Builds the columns and cells of report tables. A cell pairs the text a reader sees with the
 * exact values behind it, so rounding touches only the text. Cells that compare with a base take
 * an Against, whose base flag marks the base itself: it gets a fixed ratio and verdict, and empty
 * cells for interval and p-value.
 */
#include "report/build/cells.hpp"

#include "report/words.hpp"
#include "text/number_text.hpp"

namespace complex32dynamic_stats {

Column figure_column(const std::string &header, const std::string &key,
                     unsigned audience) {
  Column column;
  column.header = header;
  column.key = key;
  column.audience = audience;
  return column;
}

Column word_column(const std::string &header, const std::string &key,
                   unsigned audience) {
  Column column = figure_column(header, key, audience);
  column.kind = ColumnKind::word;
  return column;
}

Column interval_column(const std::string &header, const std::string &key,
                       ColumnKind kind, unsigned audience) {
  Column column = figure_column(header, key, audience);
  column.kind = kind;
  // An interval is one column of text but two values, low and high; its cells must hold two as
  // well, even when empty.
  column.values = 2;
  column.meaning = Meaning::interval;
  return column;
}

Cell count_cell(std::size_t count) {
  return {std::to_string(count), {std::uint64_t{count}}};
}

Cell word_cell(const std::string &word) { return {word, {word}}; }

// Only the shown text goes through marked_name; the value keeps the name as given.
Cell name_cell(const std::string &name) { return {marked_name(name), {name}}; }

Cell figure_cell(double figure) { return {significant_text(figure), {figure}}; }

Cell exact_cell(double figure) { return {"", {figure}}; }

Cell median_interval_cell(const Summary &summary) {
  return {median_interval_text(summary),
          {summary.median_interval.low, summary.median_interval.high}};
}

// Holds the asked number of default values, so that an empty cell still lines up with its column.
Cell empty_cell(std::size_t values) { return {"", std::vector<Exact>(values)}; }

Cell flag_cell(std::optional<bool> flag) {
  if (!flag)
    return empty_cell();
  return {*flag ? "yes" : "no", {*flag}};
}

Cell ratio_cell(const Against &against) {
  if (against.base)
    return {"1.000", {1.0}};
  // A ratio of 1.23456 shows as three decimals, while the value keeps all its digits.
  return {fixed_text(against.ratio, 3), {against.ratio}};
}

Cell ratio_interval_cell(const Against &against) {
  if (against.base)
    return empty_cell(2);
  return {ratio_interval_text(against.interval.low, against.interval.high),
          {against.interval.low, against.interval.high}};
}

Cell p_value_cell(const Against &against) {
  if (against.base)
    return empty_cell();
  return {p_value_text(against.p_value), {against.p_value}};
}

Cell verdict_cell(const Against &against) {
  return word_cell(against.base ? base_verdict : verdict_text(against.verdict));
}

} // namespace complex32dynamic_stats
