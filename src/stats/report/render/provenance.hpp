#pragma once

// The provenance lines of the text reports: where a series came from.

#include "model/series.hpp"

#include <string>

namespace complex32dynamic_stats {

// Where a series came from, wrapped: its runs and date, its program and
// its machine, unless it is that of the series before.
std::string origin_text(const std::string &label, const Series &series,
                        const Series *before = nullptr);

} // namespace complex32dynamic_stats
