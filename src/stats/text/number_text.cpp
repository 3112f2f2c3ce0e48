#include "text/number_text.hpp"

#include <charconv>
#include <cmath>

namespace complex32dynamic_stats {

namespace {

std::string bracketed(const std::string &low, const std::string &high) {
  std::string text(1, '[');
  text += low;
  text += ", ";
  text += high;
  return text + "]";
}

} // namespace

std::string significant_text(double value, int digits) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value,
                                    std::chars_format::general, digits);
  return std::string(text, result.ptr);
}

std::string fixed_text(double value, int decimals) {
  if (!std::isfinite(value))
    return "-";
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value,
                                    std::chars_format::fixed, decimals);
  // Too many digits for the fixed form, as for a ratio of 1e300: the text
  // would hold whatever the buffer held.
  if (result.ec != std::errc{})
    return significant_text(value);
  return std::string(text, result.ptr);
}

std::string exact_text(double value) {
  if (!std::isfinite(value))
    return "";
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string coordinate_text(double value) {
  // Figures near the largest double can put a coordinate out of range.
  if (!std::isfinite(value) || std::fabs(value) > 1e9)
    value = 0;
  return fixed_text(value, 1);
}

std::string interval_text(double low, double high) {
  return bracketed(significant_text(low), significant_text(high));
}

std::string ratio_bound_text(double bound) {
  // Three decimals, unless they would print a bound that excludes 1 as 1,
  // or put it on the other side of 1, against the verdict's rule.
  for (int decimals = 3;; ++decimals) {
    const std::string text = fixed_text(bound, decimals);
    double printed = 0;
    std::from_chars(text.data(), text.data() + text.size(), printed);
    if (decimals >= 17 ||
        ((printed < 1) == (bound < 1) && (printed > 1) == (bound > 1)))
      return text;
  }
}

std::string ratio_interval_text(double low, double high) {
  return bracketed(ratio_bound_text(low), ratio_bound_text(high));
}

std::string p_value_text(double p) {
  if (p < 0.0001)
    return "<0.0001";
  // Two digits, unless they would print a p below 0.05 as 0.05 or one
  // above it below: the verdict's rule must read true of the figure.
  for (int digits = 2;; ++digits) {
    const std::string text = significant_text(p, digits);
    double printed = 0;
    std::from_chars(text.data(), text.data() + text.size(), printed);
    if (digits >= 17 || (printed < 0.05) == (p < 0.05))
      return text;
  }
}

} // namespace complex32dynamic_stats
