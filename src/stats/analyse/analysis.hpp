#pragma once

// What show and compare state about series, before any of it is written.

#include "analyse/bootstrap.hpp"
#include "analyse/statistics.hpp"
#include "model/series.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <variant>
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
// The most runs a warning advises, a few minutes of them: an interval that
// would take more to come within widest_interval is not noise that more
// runs average out, but a series whose runs differ for a cause (other load,
// a clock speed that changes, runs in two groups).
inline constexpr std::size_t most_runs_advised = 1000;
// A difference counts when the p-value lies below this, and the ratio's
// interval excludes 1.
inline constexpr double significance = 0.05;

// What makes a series' figures less trustworthy than they look. The
// reports word each one.
struct FewRuns {
  std::size_t runs = 0;
};
// A test whose median interval reaches further than widest_interval on
// either side; below and above are fractions of the median.
struct WideInterval {
  std::size_t test = 0;
  double below = 0;
  double above = 0;
  // About how many runs would bring it within widest_interval: an
  // interval narrows with the square root of the runs. Zero where more
  // than most_runs_advised would be needed, which more runs do not mend.
  std::size_t runs_needed = 0;
};

// A CPU frequency governor other than "performance".
struct VaryingClock {
  std::string governor;
};
struct Interrupted {
  std::size_t runs = 0;
  std::size_t runs_requested = 0;
};
using Warning = std::variant<FewRuns, WideInterval, VaryingClock, Interrupted>;

struct SeriesReport {
  const Series *series = nullptr;
  // Per test, of the "It is" rates.
  PerTest<Summary> tests;
  std::vector<Warning> warnings;
};

struct TestComparison {
  // NEW/BASE of the median rates: above 1, NEW is faster.
  double ratio = 0;
  Interval ratio_interval;
  double p_value = 1;
  Verdict verdict = Verdict::no_clear_difference;
};

// What sets two series apart besides their figures.
struct ComparisonNotes {
  // One of them, or both, is a folder of result files, which does not say
  // which program or machine ran it; then nothing else is known.
  bool unknown_origin = false;
  // The programs' SHA-256 digests, where they differ: BASE's, then NEW's.
  std::optional<std::array<std::string, 2>> different_programs;
  // The machines, where they differ in processor, processor count or
  // system.
  std::optional<std::array<Machine, 2>> different_machines;
};

// The command line calls the two series BASE and NEW: NEW is the candidate
// measured against the base.
struct ComparisonReport {
  SeriesReport base;
  SeriesReport candidate;
  PerTest<TestComparison> tests;
  ComparisonNotes notes;
};

// The "It is" rates of one test over the runs of the series.
std::vector<double> rates_of(const Series &series, std::size_t test);

SeriesReport describe_series(const Series &series);

// The bootstrap intervals of the three tests are drawn on up to jobs
// threads; the report is the same whatever their number.
ComparisonReport compare_series(const Series &base, const Series &candidate,
                                unsigned jobs = 1);

// compare_series' comparisons of the three tests, from the two series'
// reports and each test's ratio interval, for a caller that draws the
// bootstrap its own way.
PerTest<TestComparison> compare_tests(const SeriesReport &base,
                                      const SeriesReport &candidate,
                                      const PerTest<Interval> &ratio_intervals);
// The same with each test's p-value given, for a caller that ranks the
// runs its own way.
PerTest<TestComparison> compare_tests(const SeriesReport &base,
                                      const SeriesReport &candidate,
                                      const PerTest<Interval> &ratio_intervals,
                                      const PerTest<double> &p_values);

// Faster or slower only when both the p-value and the ratio's interval say
// so; too far apart when the ratio or its interval is not finite.
Verdict verdict_of(double ratio, double p_value,
                   const Interval &ratio_interval);

// Whether two machines are the same model as far as a series tells: the
// processor, the processor count and the system.
bool same_machine_model(const Machine &first, const Machine &second);

} // namespace complex32dynamic_stats
