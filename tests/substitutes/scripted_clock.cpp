// A clock for builds of the program whose figures are known in advance: the
// three sections measure 0.00125431 s, 2.71828 s and 0.000618034 s, figures
// that need every one of the six digits printed. The build with a stalled
// clock reads the same time at both ends of the third section instead, as a
// clock too coarse for it would. A reading beyond the script gives NaN,
// which shows in the figures.
//
// The clock also checks, at each reading, what the run did since the last
// one, with the generator that this build counts: the generator seeded once,
// with the time of the run, before the first interval; one workload's draws
// inside each interval and none between them. A reading that finds otherwise
// says so on the standard error and gives NaN.

#include "clock.hpp"
#include "counted_generator.hpp"
#include "workloads.hpp"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <iterator>

namespace complex32dynamic {

namespace {

#ifdef SCRIPTED_CLOCK_STALLS
constexpr double third_interval = 0.0;
#else
constexpr double third_interval = 0.000618034;
#endif
constexpr double readings[] = {0.0,     0.00125431, 1.0,
                               3.71828, 4.0,        4.0 + third_interval};
std::size_t next_reading = 0;
long draws_at_last_reading = 0;

// The seed may have been taken in the second before this reading.
bool seeded_with_time_of_run() {
  const auto now = static_cast<unsigned>(std::time(nullptr));
  return seeds_given == 1 && now - last_seed <= 1;
}

// Readings are counted from 0: an odd one ends an interval.
bool holds_expected_draws(std::size_t reading, long draws) {
  return draws == (reading % 2 == 1 ? element_count : 0);
}

} // namespace

void start_clock() {}

double read_clock() {
  const std::size_t reading = next_reading++;
  const long draws = draws_taken - draws_at_last_reading;
  draws_at_last_reading = draws_taken;
  if (!seeded_with_time_of_run()) {
    std::fprintf(stderr,
                 "scripted clock: reading %ld: seeded %ld times, last with "
                 "%ld, at time %ld\n",
                 static_cast<long>(reading), seeds_given,
                 static_cast<long>(last_seed),
                 static_cast<long>(std::time(nullptr)));
    return std::nan("");
  }
  if (!holds_expected_draws(reading, draws)) {
    std::fprintf(stderr,
                 "scripted clock: reading %ld: %ld draws since the last "
                 "reading\n",
                 static_cast<long>(reading), draws);
    return std::nan("");
  }
  if (reading >= std::size(readings))
    return std::nan("");
  return readings[reading];
}

} // namespace complex32dynamic
