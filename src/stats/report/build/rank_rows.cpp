/*
 * Turns an order of machine numbers into rows that know their place, and gives the overall ranking
 * and the tests' the columns and the table they share.
 */
#include "report/build/rank_rows.hpp"

#include "report/words.hpp"

namespace complex32dynamic_stats {

std::vector<Placed> placed(const RankReport &report,
                           const std::vector<std::size_t> &order) {
  // The place is taken from the rows already there: order 2, 0 gives machine 2 place 1 and machine
  // 0 place 2. Rows point to the report, which must outlive them.
  std::vector<Placed> rows;
  for (const std::size_t k : order)
    rows.push_back({&report, rows.size() + 1, k});
  return rows;
}

std::vector<ColumnOf<Placed>>
baseline_columns(const std::function<Against(const Placed &)> &of) {
  Column interval = interval_column("ratio interval", "ratio_ci");
  interval.long_header = "ratio's 95 % interval";
  return against_columns<Placed>(of, interval);
}

std::vector<ColumnOf<Placed>> machine_columns() {
  Column place = word_column("#", "rank", readers | rows);
  place.narrow_order = 0;
  Column machine = word_column("machine", "machine");
  machine.meaning = Meaning::name;
  machine.narrow_order = 0;
  return {
      {place, [](const Placed &row) { return count_cell(row.place); }},
      {machine, [](const Placed &row) { return name_cell(row.ranked().name); }},
  };
}

DocumentTable ranking_table(const std::string &key,
                            const std::vector<ColumnOf<Placed>> &columns,
                            const std::vector<Placed> &rows) {
  // The columns must include one with the key "ratio", where the table folds. A row's origin is
  // its machine's number, not its place, to match the document's origins.
  DocumentTable table = table_of(columns, rows);
  table.whole = "The whole " + key + " ranking, " +
                count_text(rows.size(), "machine", "machines");
  for (const Placed &row : rows)
    table.row_origins.push_back(row.machine);
  table.fold_at = column_at(columns, "ratio");
  return table;
}

} // namespace complex32dynamic_stats
