#pragma once

// The page's pictures: every machine's overall ratio, and each test's
// medians, with their intervals and the baseline's figure as a dashed line.

#include "analyse/rank.hpp"

#include <cstddef>
#include <string>

namespace complex32dynamic_stats {

std::string overall_picture(const RankReport &report);
std::string test_picture(const RankReport &report, std::size_t test);

} // namespace complex32dynamic_stats
