#pragma once

// The reports of show and compare in the format asked for.

#include "analyse/analysis.hpp"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace complex32dynamic_stats {

enum class Format { text, markdown, csv, json };

// Each format by the name the command line gives it, in the order its help
// lists them: the one place that spells them.
inline constexpr std::array<std::pair<const char *, Format>, 4> format_names{
    {{"text", Format::text},
     {"markdown", Format::markdown},
     {"csv", Format::csv},
     {"json", Format::json}}};

std::string show_output(const std::vector<SeriesReport> &reports,
                        Format format);

std::string compare_output(const ComparisonReport &report, Format format);

} // namespace complex32dynamic_stats
