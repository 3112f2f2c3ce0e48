#pragma once

// The reports of show, compare and rank as CSV, every figure exact.

#include "analyse/analysis.hpp"
#include "analyse/rank.hpp"

#include <string>
#include <vector>

namespace complex32dynamic_stats {

std::string show_csv(const std::vector<SeriesReport> &reports);
std::string compare_csv(const ComparisonReport &report);
std::string rank_csv(const RankReport &report);

} // namespace complex32dynamic_stats
