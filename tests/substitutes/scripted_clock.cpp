// A clock for a build of the program whose figures are known in advance: the
// three sections measure 0.00125 s, 2 s and 0 s. A reading beyond the script
// gives NaN, which shows in the figures.

#include "../../src/clock.hpp"

#include <cmath>
#include <cstddef>
#include <iterator>

namespace {

constexpr double readings[] = {0.0, 0.00125, 1.0, 3.0, 4.0, 4.0};
std::size_t next_reading = 0;

} // namespace

void start_clock() {}

double read_clock() {
  if (next_reading == std::size(readings))
    return std::nan("");
  return readings[next_reading++];
}
