#pragma once

// The rows of a ranking's tables, one a machine at its place, and the
// columns every table of a ranking shares.

#include "analyse/rank.hpp"
#include "report/build/cells.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

// A row of a ranking: the machine at a place, counted from 1.
struct Placed {
  const RankReport *report = nullptr;
  std::size_t place = 0;
  std::size_t machine = 0;
  const RankedMachine &ranked() const { return report->machines[machine]; }
  bool baseline() const { return machine == report->baseline; }
};

// The machines in the order given, placed from 1.
std::vector<Placed> placed(const RankReport &report,
                           const std::vector<std::size_t> &order);

template <typename Comparison>
Against against(const Comparison &comparison, bool base) {
  return {comparison.ratio, comparison.ratio_interval, comparison.p_value,
          comparison.verdict, base};
}

// The columns that say how a machine stands against the baseline.
// On a narrow screen the ratio and the verdict come first.
std::vector<ColumnOf<Placed>>
against_columns(const std::function<Against(const Placed &)> &of);

// The place and the machine's name.
std::vector<ColumnOf<Placed>> machine_columns();

// The rows' table, each row's origin its machine, folded at the ratio; key
// names the ranking, as its section does.
DocumentTable ranking_table(const std::string &key,
                            const std::vector<ColumnOf<Placed>> &columns,
                            const std::vector<Placed> &rows);

template <typename Item>
void append(std::vector<ColumnOf<Item>> &columns,
            const std::vector<ColumnOf<Item>> &more) {
  columns.insert(columns.end(), more.begin(), more.end());
}

} // namespace complex32dynamic_stats
