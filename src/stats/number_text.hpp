#pragma once

// Figures as the reports print them.

#include "statistics.hpp"

#include <string>

namespace complex32dynamic_stats {

// Four significant digits.
std::string rounded(double value);
std::string fixed(double value, int decimals);
// A figure in its shortest form that reads back to the same double; empty
// for one that is not finite.
std::string exact_figure(double value);

// "[low, high]".
std::string bracketed(const std::string &low, const std::string &high);
std::string interval_text(const Interval &interval);
// A bound of a ratio's interval with three decimals, or as many more as it
// takes to show on which side of 1 it lies.
std::string ratio_bound_text(double bound);
std::string ratio_interval_text(const Interval &interval);
// A p-value to two significant digits, or "<0.0001".
std::string p_value_text(double p);

} // namespace complex32dynamic_stats
