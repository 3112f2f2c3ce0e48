#pragma once

// The reports of show and compare as text, markdown, csv or json.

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

// A figure in its shortest form that reads back to the same double; empty
// for one that is not finite.
std::string exact_figure(double value);

// A p-value to two significant digits, or "<0.0001".
std::string p_value_text(double p);

} // namespace complex32dynamic_stats
