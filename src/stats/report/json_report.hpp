#pragma once

// The reports of show and compare as JSON, and the pieces rank's JSON
// shares with them.

#include "analyse/analysis.hpp"
#include "analyse/statistics.hpp"
#include "read/series.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace complex32dynamic_stats {

std::string show_json(const std::vector<SeriesReport> &reports);
std::string compare_json(const ComparisonReport &report);

nlohmann::ordered_json summary_json(const Summary &summary);
// null for a folder of result files.
nlohmann::ordered_json context_json(const Series &series);

} // namespace complex32dynamic_stats
