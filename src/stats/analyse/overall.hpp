#pragma once

// A machine's tests in one figure, the way suites of benchmarks sum up: the
// geometric mean of its tests' ratios to a base. The figures of one run
// share a process and a moment, so the interval resamples whole runs.

#include "analyse/analysis.hpp"
#include "analyse/bootstrap.hpp"
#include "analyse/statistics.hpp"
#include "model/series.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace complex32dynamic_stats {

struct OverallComparison {
  // The geometric mean of the three tests' ratios of medians, NEW/BASE:
  // above 1, NEW is faster.
  double ratio = 1;
  // The 95 % percentile bootstrap interval of that mean (overall_interval).
  Interval ratio_interval{1, 1};
  // Of the Mann-Whitney U test on the runs' scores (run_scores).
  double p_value = 1;
  // By the rule of compare: the p-value and the interval both say so.
  Verdict verdict = Verdict::no_clear_difference;
};

// The overall interval draws from a stream of its own, apart from the three
// tests' (bootstrap_seed + 0, 1 and 2).
inline constexpr std::uint64_t overall_seed = bootstrap_seed + 3;

// The geometric mean of a positive figure of each test, taken as the
// product of their roots so that no product of the figures overflows.
double geometric_mean(const PerTest<double> &figures);

// The 2.5th and 97.5th percentiles of the geometric means of each set of
// three ratios, as percentile_interval gives them of every mean, to the
// last bit; cube roots are taken only near the two percentiles.
Interval geometric_mean_interval(const std::vector<PerTest<double>> &ratios);

// Each run's score: the geometric mean of its three rates.
std::vector<double> run_scores(const Series &series);

// Each resample draws as many runs from base as it holds, then as many from
// candidate, with replacement, from one SplitMix64 seeded with seed; its
// figure is the geometric mean of the three ratios of the resamples'
// medians. The interval runs from the 2.5th to the 97.5th percentile of
// the resamples' figures, interpolated as percentile_of_sorted does.
Interval overall_interval(const Series &base, const Series &candidate,
                          std::uint64_t seed = overall_seed,
                          std::size_t resamples = bootstrap_resamples);

// The base's side of overall_interval, for many candidates of one number of
// runs, as SharedFirstSample is for a test's interval: interval gives
// overall_interval's to the last bit, drawing as SharedFirstSample does.
class SharedBaseRuns {
public:
  SharedBaseRuns(const Series &base, std::size_t candidate_runs,
                 std::uint64_t seed = overall_seed,
                 std::size_t resamples = bootstrap_resamples);
  // candidate must hold candidate_runs runs.
  Interval interval(const Series &candidate) const;

private:
  std::vector<PerTest<double>> medians_;
  SecondSides candidate_sides_;
};

// The overall ratio from the comparisons of the three tests, its interval
// (overall_interval's unless given) and its p-value.
OverallComparison compare_overall(const Series &base, const Series &candidate,
                                  const PerTest<TestComparison> &tests);
OverallComparison compare_overall(const Series &base, const Series &candidate,
                                  const PerTest<TestComparison> &tests,
                                  const Interval &ratio_interval);
// The same with the p-value given, for a caller that ranks the scores its
// own way.
OverallComparison compare_overall(const PerTest<TestComparison> &tests,
                                  const Interval &ratio_interval,
                                  double p_value);

} // namespace complex32dynamic_stats
