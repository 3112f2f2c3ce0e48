#include "report/build/rank_rows.hpp"

#include "report/words.hpp"

namespace complex32dynamic_stats {

std::vector<Placed> placed(const RankReport &report,
                           const std::vector<std::size_t> &order) {
  std::vector<Placed> rows;
  for (const std::size_t k : order)
    rows.push_back({&report, rows.size() + 1, k});
  return rows;
}

std::vector<ColumnOf<Placed>>
against_columns(const std::function<Against(const Placed &)> &of) {
  Column interval = interval_column("ratio interval", "ratio_ci");
  interval.long_header = "ratio's 95 % interval";
  std::vector<ColumnOf<Placed>> columns = {
      {figure_column("ratio", "ratio"),
       [of](const Placed &row) { return ratio_cell(of(row)); }},
      {interval,
       [of](const Placed &row) { return ratio_interval_cell(of(row)); }},
      {figure_column("p", "p_value"),
       [of](const Placed &row) { return p_value_cell(of(row)); }},
      {word_column("verdict", "verdict"),
       [of](const Placed &row) { return verdict_cell(of(row)); }},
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
  DocumentTable table = table_of(columns, rows);
  table.whole = "The whole " + key + " ranking, " +
                count_text(rows.size(), "machine", "machines");
  for (const Placed &row : rows)
    table.row_origins.push_back(row.machine);
  table.fold_at = column_at(columns, "ratio");
  return table;
}

} // namespace complex32dynamic_stats
