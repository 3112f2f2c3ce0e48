#pragma once

// The reports of show and compare as markdown.

#include "analyse/analysis.hpp"

#include <string>
#include <vector>

namespace complex32dynamic_stats {

std::string show_markdown(const std::vector<SeriesReport> &reports);
std::string compare_markdown(const ComparisonReport &report);

} // namespace complex32dynamic_stats
