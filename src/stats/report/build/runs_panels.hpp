#pragma once

// The picture of the runs that show and compare draw: a panel per test, a
// row per series.

#include "analyse/analysis.hpp"
#include "report/document.hpp"

#include <vector>

namespace complex32dynamic_stats {

// Each series' row is of the origin of its index.
std::vector<RunsPanel>
test_panels(const std::vector<const SeriesReport *> &reports);

} // namespace complex32dynamic_stats
