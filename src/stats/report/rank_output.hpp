#pragma once

// The ranking of machines as text, markdown, csv or json.

#include "analyse/rank.hpp"
#include "report/formats.hpp"

#include <string>

namespace complex32dynamic_stats {

std::string rank_output(const RankReport &report, Format format);

} // namespace complex32dynamic_stats
