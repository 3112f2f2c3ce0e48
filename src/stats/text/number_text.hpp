#pragma once

// Figures as the reports and pictures print them, each function named for
// the form it gives.

#include <string>

namespace complex32dynamic_stats {

// To this many significant digits, in the shorter of the fixed and the
// scientific form ("28.3", "8.837e+300"). Four unless said otherwise: the
// runs of one series rarely agree closer.
std::string significant_text(double value, int digits = 4);
// With this many decimals; "-" for a value that is not finite, such as the
// ratio of figures too far apart, and significant_text for one with too
// many digits to print so.
std::string fixed_text(double value, int decimals);
// In its shortest form that reads back to the same double; empty for one
// that is not finite, as CSV has for what is not known.
std::string exact_text(double value);
// A coordinate of a picture, with one decimal; 0 for one that is not
// finite or lies beyond a billion: a misplaced mark rather than a broken
// picture.
std::string coordinate_text(double value);

// "[low, high]", each to four significant digits.
std::string interval_text(double low, double high);
// A bound of a ratio's interval with three decimals, or as many more as it
// takes to show on which side of 1 it lies.
std::string ratio_bound_text(double bound);
std::string ratio_interval_text(double low, double high);
// A p-value to two significant digits, or as many more as it takes to show
// on which side of 0.05 it lies; "<0.0001" below that.
std::string p_value_text(double p);

} // namespace complex32dynamic_stats
