#pragma once

// The reports of show and compare as text for an 80-column terminal.

#include "analyse/analysis.hpp"

#include <string>
#include <vector>

namespace complex32dynamic_stats {

std::string show_text(const std::vector<SeriesReport> &reports);
std::string compare_text(const ComparisonReport &report);

} // namespace complex32dynamic_stats
