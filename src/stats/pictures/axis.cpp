#include "pictures/axis.hpp"

#include <charconv>
#include <cmath>

namespace complex32dynamic_stats {

double tick_step(double span) {
  const double rough = span / 5;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double factor : {1.0, 2.0, 5.0})
    if (factor * power >= rough)
      return factor * power;
  return 10 * power;
}

std::string tick_label(double value, double step) {
  // Steps add up to a hair off zero, which would print as -0.
  if (std::fabs(value) < step * 1e-6)
    value = 0;
  char text[32];
  const int decimals =
      step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step)));
  const auto result = std::to_chars(text, text + sizeof text, value,
                                    std::chars_format::fixed, decimals);
  if (result.ec == std::errc{})
    return std::string(text, result.ptr);
  // Too many digits for a fixed form, as for 1e300 or a step of 1e-300.
  const auto general = std::to_chars(text, text + sizeof text, value,
                                     std::chars_format::general, 4);
  return std::string(text, general.ptr);
}

} // namespace complex32dynamic_stats
