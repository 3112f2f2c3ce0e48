#pragma once

// What show and compare state about series, before any of it is written.

#include "analyse/statistics.hpp"
#include "read/series.hpp"

#include <array>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

// too_far_apart: the ratio or its interval is beyond what a double holds,
// such as 1e300 over 1e-300; the figures cannot be compared.
enum class Verdict { faster, slower, no_clear_difference, too_far_apart };

// Below this many runs a series' median interval is little use.
inline constexpr std::size_t fewest_runs = 10;
// A median interval reaching further than this fraction of the median on
// either side asks for more runs.
inline constexpr double widest_interval = 0.05;
// A difference counts when the p-value lies below this, and the ratio's
// interval excludes 1.
inline constexpr double significance = 0.05;

struct SeriesReport {
  const Series *series = nullptr;
  // Per test, of the "It is" rates.
  std::array<Summary, 3> tests;
  // Each without the series' name, which the reader puts before it.
  std::vector<std::string> warnings;
};

struct TestComparison {
  // NEW/BASE of the median rates: above 1, NEW is faster.
  double ratio = 0;
  Interval ratio_interval;
  double p_value = 1;
  Verdict verdict = Verdict::no_clear_difference;
};

// The command line calls the two series BASE and NEW: NEW is the candidate
// measured against the base.
struct ComparisonReport {
  SeriesReport base;
  SeriesReport candidate;
  std::array<TestComparison, 3> tests;
  // What sets the two series apart besides their figures.
  std::vector<std::string> notes;
};

// The "It is" rates of one test over the runs of the series.
std::vector<double> rates_of(const Series &series, std::size_t test);

SeriesReport describe_series(const Series &series);

ComparisonReport compare_series(const Series &base, const Series &candidate);

// Faster or slower only when both the p-value and the ratio's interval say
// so; too far apart when the ratio or its interval is not finite.
Verdict verdict_of(double ratio, double p_value,
                   const Interval &ratio_interval);

const char *verdict_text(Verdict verdict);

} // namespace complex32dynamic_stats
