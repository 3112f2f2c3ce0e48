#pragma once

// The reports of show and compare as CSV, every figure exact.

#include "analyse/analysis.hpp"

#include <string>
#include <vector>

namespace complex32dynamic_stats {

std::string show_csv(const std::vector<SeriesReport> &reports);
std::string compare_csv(const ComparisonReport &report);

} // namespace complex32dynamic_stats
