// The clock is fine enough to time a workload of about a millisecond.

#include "../src/clock.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace complex32dynamic {

namespace {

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
  std::printf("smallest step between two readings: %g s\n", smallest_step);
  EXPECT_LE(smallest_step, 1e-6);
}

} // namespace

} // namespace complex32dynamic
