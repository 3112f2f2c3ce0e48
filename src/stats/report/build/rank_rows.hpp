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

// The columns that say how a machine stands against the baseline.
std::vector<ColumnOf<Placed>>
baseline_columns(const std::function<Against(const Placed &)> &of);

// The place and the machine's name.
std::vector<ColumnOf<Placed>> machine_columns();

// The rows' table, each row's origin its machine, folded at the ratio; key
// names the ranking, as its section does.
DocumentTable ranking_table(const std::string &key,
                            const std::vector<ColumnOf<Placed>> &columns,
                            const std::vector<Placed> &rows);

} // namespace complex32dynamic_stats
