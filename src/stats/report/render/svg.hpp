#pragma once

// The pictures of show and compare: a panel per test, a row per series.

#include "analyse/analysis.hpp"

#include <string>
#include <vector>

namespace complex32dynamic_stats {

std::string show_svg(const std::vector<SeriesReport> &reports);

// On one axis, percent above or below BASE's median, unless the figures are
// too far apart for a ratio.
std::string compare_svg(const ComparisonReport &report);

} // namespace complex32dynamic_stats
