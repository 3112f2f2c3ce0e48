#pragma once

// The reports of show, compare and rank as markdown.

#include "analyse/analysis.hpp"
#include "analyse/rank.hpp"

#include <string>
#include <vector>

namespace complex32dynamic_stats {

std::string show_markdown(const std::vector<SeriesReport> &reports);
std::string compare_markdown(const ComparisonReport &report);
std::string rank_markdown(const RankReport &report);

} // namespace complex32dynamic_stats
