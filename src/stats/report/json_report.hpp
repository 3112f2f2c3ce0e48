#pragma once

// The reports of show, compare and rank as JSON.

#include "analyse/analysis.hpp"
#include "analyse/rank.hpp"

#include <string>
#include <vector>

namespace complex32dynamic_stats {

std::string show_json(const std::vector<SeriesReport> &reports);
std::string compare_json(const ComparisonReport &report);
std::string rank_json(const RankReport &report);

} // namespace complex32dynamic_stats
