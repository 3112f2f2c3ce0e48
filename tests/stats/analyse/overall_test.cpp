// A machine's three tests in one figure: the geometric mean of its ratios,
// its interval over whole runs, reproduced from the method as documented.

#include "analyse/overall.hpp"
#include "support/series_builder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace complex32dynamic_stats {

namespace {

// Runs whose three tests run at these rates.
Series series_of_rates(const std::vector<std::array<double, 3>> &rates) {
  std::vector<RunFigures> runs;
  for (const std::array<double, 3> &run : rates) {
    RunFigures figures;
    for (std::size_t test = 0; test < 3; ++test)
      figures[test] = {32768 / run[test] / 1e6, run[test]};
    runs.push_back(figures);
  }
  return test_support::recorded_series(runs);
}

// Rates scattered around the given ones, from a seeded stream, with ties
// where asked (every third run repeats the one before).
Series noisy_series(std::size_t runs, std::array<double, 3> rates,
                    std::uint64_t seed, bool ties) {
  SplitMix64 noise(seed);
  std::vector<std::array<double, 3>> figures;
  for (std::size_t k = 0; k < runs; ++k) {
    if (ties && k % 3 == 2) {
      figures.push_back(figures.back());
      continue;
    }
    std::array<double, 3> run{};
    for (std::size_t test = 0; test < 3; ++test)
      run[test] =
          rates[test] *
          (1 + 0.05 * static_cast<double>(noise.next() >> 11) * 0x1p-53);
    figures.push_back(run);
  }
  return series_of_rates(figures);
}

double median_of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return median_of_sorted(values);
}

// The method as the manual states it, written plainly: each resample draws
// the base's runs, then the candidate's, with replacement; its figure is the
// geometric mean of the three ratios of the resampled medians.
Interval documented_interval(const Series &base, const Series &candidate,
                             std::uint64_t seed, std::size_t resamples) {
  SplitMix64 generator(seed);
  auto medians = [&generator](const Series &series) {
    std::vector<std::size_t> drawn;
    for (std::size_t k = 0; k < series.runs.size(); ++k)
      drawn.push_back(generator.index_below(series.runs.size()));
    std::array<double, 3> result{};
    for (std::size_t test = 0; test < 3; ++test) {
      std::vector<double> rates;
      for (std::size_t k : drawn)
        rates.push_back(series.runs[k][test].rate);
      result[test] = median_of(rates);
    }
    return result;
  };
  std::vector<double> figures;
  for (std::size_t k = 0; k < resamples; ++k) {
    const std::array<double, 3> b = medians(base);
    const std::array<double, 3> c = medians(candidate);
    figures.push_back(std::cbrt(c[0] / b[0]) * std::cbrt(c[1] / b[1]) *
                      std::cbrt(c[2] / b[2]));
  }
  std::sort(figures.begin(), figures.end());
  return {percentile_of_sorted(figures, 0.025),
          percentile_of_sorted(figures, 0.975)};
}

TEST(OverallInterval, IsTheDocumentedMethodToTheLastBit) {
  struct Case {
    const char *name;
    std::size_t base_runs;
    std::size_t candidate_runs;
    bool ties;
  };
  const Case cases[] = {{"odd and even", 31, 30, false},
                        {"ties", 30, 27, true},
                        {"few runs", 3, 4, false},
                        {"one run against many", 1, 50, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const Series base = noisy_series(c.base_runs, {9, 28, 69}, 1, c.ties);
    const Series candidate =
        noisy_series(c.candidate_runs, {9.5, 27, 70}, 2, c.ties);
    const Interval expected =
        documented_interval(base, candidate, overall_seed, 500);
    const Interval interval =
        overall_interval(base, candidate, overall_seed, 500);
    EXPECT_EQ(interval.low, expected.low);
    EXPECT_EQ(interval.high, expected.high);
  }
}

TEST(OverallInterval, SharedByCandidatesOfOneSizeIsTheSame) {
  const Series base = noisy_series(31, {9, 28, 69}, 1, false);
  // Candidates' draws counted once and kept, in bytes and in two bytes.
  for (const std::size_t runs :
       {std::size_t{30}, std::size_t{3}, std::size_t{256}}) {
    const SharedBaseRuns shared(base, runs, overall_seed, 500);
    for (const bool ties : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << runs << " runs" << (ties ? ", ties" : ""));
      const Series candidate = noisy_series(runs, {9.5, 27, 70}, 2, ties);
      const Interval expected =
          overall_interval(base, candidate, overall_seed, 500);
      const Interval interval = shared.interval(candidate);
      EXPECT_EQ(interval.low, expected.low);
      EXPECT_EQ(interval.high, expected.high);
    }
  }
}

TEST(CompareOverall, IsTheGeometricMeanOfTheThreeRatios) {
  const Series base = noisy_series(30, {9, 28, 69}, 3, false);
  struct Case {
    const char *name;
    std::array<double, 3> factors;
    double ratio;
    Verdict verdict;
  };
  const Case cases[] = {
      {"twice as fast in every test", {2, 2, 2}, 2, Verdict::faster},
      {"eight times as fast in one", {8, 1, 1}, 2, Verdict::faster},
      {"faster in one, slower in another",
       {2, 0.5, 1},
       1,
       Verdict::no_clear_difference},
      {"half as fast", {0.5, 0.5, 0.5}, 0.5, Verdict::slower}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Series candidate = base;
    for (RunFigures &run : candidate.runs)
      for (std::size_t test = 0; test < 3; ++test)
        run[test].rate *= c.factors[test];
    const ComparisonReport tests = compare_series(base, candidate);
    const OverallComparison overall =
        compare_overall(base, candidate, tests.tests);
    EXPECT_NEAR(overall.ratio, c.ratio, 1e-12);
    EXPECT_LE(overall.ratio_interval.low, overall.ratio);
    EXPECT_GE(overall.ratio_interval.high, overall.ratio);
    EXPECT_EQ(overall.verdict, c.verdict);
  }
}

TEST(GeometricMeanInterval, IsThePercentilesOfEveryMeanToTheLastBit) {
  SplitMix64 generator(41);
  auto unit = [&generator] {
    return static_cast<double>(generator.next() >> 11) * 0x1.0p-53;
  };
  auto ratios_of = [](std::size_t count, auto ratio) {
    std::vector<std::array<double, 3>> ratios(count);
    for (std::array<double, 3> &three : ratios)
      for (double &one : three)
        one = ratio();
    return ratios;
  };
  // The same three figures in another order: one product, but cube roots
  // multiplied in another order can differ in the last bit.
  const std::array<double, 5> few = {0.97, 1.0, 1.0 / 3, 1.03, 1.1};
  std::vector<std::array<double, 3>> shuffled;
  for (std::size_t k = 0; k < 10000; ++k)
    shuffled.push_back({few[k % 5], few[k / 5 % 5], few[k / 25 % 5]});

  // Products within a few rounding errors of one another, which alone
  // cannot tell the order of their means.
  std::vector<std::array<double, 3>> balanced;
  for (std::size_t k = 0; k < 10000; ++k) {
    const double first = 0.5 + unit();
    const double second = 0.5 + unit();
    balanced.push_back({first, second, 1 / (first * second)});
  }

  const std::vector<std::vector<std::array<double, 3>>> cases = {
      {{1, 1, 1}},
      {{2, 0.5, 1}, {1, 1, 1.5}},
      ratios_of(10000, [&unit] { return 0.9 + 0.2 * unit(); }),
      ratios_of(10000, [&unit] { return 1 + 0.01 * std::floor(3 * unit()); }),
      ratios_of(999, [&unit] { return unit() < 0.01 ? 1e3 : 1 + unit(); }),
      shuffled,
      balanced,
      // Products beyond a double's range.
      {{1e300, 1e300, 1e-300}, {1e-300, 1e-300, 1}, {1, 1, 1}, {2, 2, 2}},
  };
  for (const std::vector<std::array<double, 3>> &ratios : cases) {
    SCOPED_TRACE(testing::Message() << ratios.size() << " resamples");
    std::vector<double> means;
    for (const std::array<double, 3> &three : ratios)
      means.push_back(geometric_mean(three));
    std::sort(means.begin(), means.end());
    const Interval interval = geometric_mean_interval(ratios);
    EXPECT_EQ(interval.low, percentile_of_sorted(means, 0.025));
    EXPECT_EQ(interval.high, percentile_of_sorted(means, 0.975));
  }
}

TEST(GeometricMean, HoldsFiguresWhoseProductADoubleCannot) {
  EXPECT_NEAR(geometric_mean({1e300, 1e300, 1e-300}), 1e100, 1e88);
  EXPECT_DOUBLE_EQ(geometric_mean({2, 4, 8}), 4);
}

} // namespace

} // namespace complex32dynamic_stats
