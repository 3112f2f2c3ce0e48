#pragma once

// The ranking as one self-contained HTML page: the tables, a picture per
// test and each machine's context, readable on a phone and a desktop.

#include "analyse/rank.hpp"

#include <string>

namespace complex32dynamic_stats {

std::string rank_html(const RankReport &report);

} // namespace complex32dynamic_stats
