#pragma once

// The reports of show, compare and rank as text for an 80-column terminal.

#include "analyse/analysis.hpp"
#include "analyse/rank.hpp"

#include <string>
#include <vector>

namespace complex32dynamic_stats {

std::string show_text(const std::vector<SeriesReport> &reports);
std::string compare_text(const ComparisonReport &report);
std::string rank_text(const RankReport &report);

} // namespace complex32dynamic_stats
