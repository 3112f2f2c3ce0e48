#pragma once

// The formats of the reports, each written by one file of this folder for
// every verb: a format is one more entry here.

#include "analyse/analysis.hpp"
#include "analyse/rank.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace complex32dynamic_stats {

struct ReportFormat {
  // As the command line names it.
  const char *name;
  std::string (*show)(const std::vector<SeriesReport> &reports);
  std::string (*compare)(const ComparisonReport &report);
  std::string (*rank)(const RankReport &report);
};

// In the order the help lists them; the first is the default.
extern const std::array<ReportFormat, 4> report_formats;

// The format of that name, or null.
const ReportFormat *find_format(std::string_view name);

} // namespace complex32dynamic_stats
