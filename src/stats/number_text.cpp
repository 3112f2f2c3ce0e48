#include "number_text.hpp"

#include <charconv>
#include <cmath>

namespace complex32dynamic_stats {

// Four significant digits: the runs of one series rarely agree closer.
std::string rounded(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value,
                                    std::chars_format::general, 4);
  return std::string(text, result.ptr);
}

std::string fixed(double value, int decimals) {
  // A ratio of figures too far apart: a dash, never inf or nan.
  if (!std::isfinite(value))
    return "-";
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value,
                                    std::chars_format::fixed, decimals);
  return std::string(text, result.ptr);
}

std::string exact_figure(double value) {
  // An empty field, as CSV has for what is not known, never inf or nan.
  if (!std::isfinite(value))
    return "";
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string bracketed(const std::string &low, const std::string &high) {
  std::string text(1, '[');
  text += low;
  text += ", ";
  text += high;
  return text + "]";
}

std::string interval_text(const Interval &interval) {
  return bracketed(rounded(interval.low), rounded(interval.high));
}

std::string ratio_bound_text(double bound) {
  // Three decimals, unless they would print a bound that excludes 1 as 1,
  // or put it on the other side of 1, against the verdict's rule.
  for (int decimals = 3;; ++decimals) {
    const std::string text = fixed(bound, decimals);
    double printed = 0;
    std::from_chars(text.data(), text.data() + text.size(), printed);
    if (decimals >= 17 ||
        ((printed < 1) == (bound < 1) && (printed > 1) == (bound > 1)))
      return text;
  }
}

std::string ratio_interval_text(const Interval &interval) {
  return bracketed(ratio_bound_text(interval.low),
                   ratio_bound_text(interval.high));
}

std::string p_value_text(double p) {
  if (p < 0.0001)
    return "<0.0001";
  // Two digits, unless they would print a p below 0.05 as 0.05 or one
  // above it below: the verdict's rule must read true of the figure.
  for (int digits = 2;; ++digits) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, p,
                                      std::chars_format::general, digits);
    double printed = 0;
    std::from_chars(text, result.ptr, printed);
    if (digits >= 17 || (printed < 0.05) == (p < 0.05))
      return std::string(text, result.ptr);
  }
}

} // namespace complex32dynamic_stats
