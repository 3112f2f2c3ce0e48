#pragma once

// The reports of show and compare in the format asked for.

#include "analysis.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace complex32dynamic_stats {

enum class Format { text, markdown, csv, json };

std::optional<Format> format_named(std::string_view name);

std::string show_output(const std::vector<SeriesReport> &reports,
                        Format format);

std::string compare_output(const ComparisonReport &report, Format format);

} // namespace complex32dynamic_stats
