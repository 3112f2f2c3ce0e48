// The clock is fine enough to time a workload of about a millisecond.

#include "../src/clock.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace complex32dynamic {

namespace {

// Two readings can differ by no less than what one reading costs, so the
// smallest step seen is the clock's step or that cost, whichever is larger.
// Under an emulator a reading is a system call and may cost more than a
// microsecond; the clock still serves a millisecond workload as long as its
// own step stays within a microsecond of that cost.
double measure_cost_of_a_reading() {
  const double start = read_clock();
  long readings = 0;
  double now = start;
  while (now - start < 0.01) {
    now = read_clock();
    ++readings;
  }
  return (now - start) / static_cast<double>(readings);
}

TEST(Clock, StepsByAMicrosecondOrLess) {
  start_clock();
  double smallest_step = std::numeric_limits<double>::infinity();
  for (int sample = 0; sample < 1000; ++sample) {
    const double first = read_clock();
    double next = first;
    for (long reading = 0; next == first && reading < 100'000'000; ++reading)
      next = read_clock();
    ASSERT_GT(next, first) << "the clock stood still or went back";
    smallest_step = std::min(smallest_step, next - first);
  }
  const double cost = measure_cost_of_a_reading();
  std::printf("smallest step between two readings: %g s, "
              "one reading costs %g s\n",
              smallest_step, cost);
  EXPECT_LE(smallest_step, 1e-6 + cost);
}

} // namespace

} // namespace complex32dynamic
