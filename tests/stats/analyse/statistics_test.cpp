// The statistics against values known from their definitions: the median's
// interval, the summary, Mann-Whitney's p-value and the percentiles.

#include "analyse/statistics.hpp"
#include "support/bootstrap_reference.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <utility>

namespace complex32dynamic_stats {

namespace {

using test_support::samples_of;

std::vector<double> one_to(std::size_t n) {
  std::vector<double> values(n);
  std::iota(values.begin(), values.end(), 1.0);
  return values;
}

TEST(MedianInterval, UsesTheBinomialRanks) {
  struct Case {
    std::size_t n;
    Ranks ranks;
  };
  // Worked out apart from the code, with exact fractions: the widest k whose
  // [x(k), x(n + 1 - k)] misses the median with probability 2 P(B <= k - 1)
  // <= 0.05, B binomial(n, 1/2), and its coverage 1 - 2 P(B <= k - 1).
  // n = 10: [x(2), x(9)] misses it with probability 2 * 11/1024, so it
  // covers it 97.9 % of the time; [x(3), x(8)] would cover it only 89.1 %.
  // n = 30: [x(10), x(21)] covers it 95.7 %; [x(11), x(20)] 90.1 %. Below 6
  // runs no pair reaches 95 %: there the whole range, covering 1 - 2 / 2^n.
  const Case cases[] = {{1, {1, 1, 0}},
                        {2, {1, 2, 0.5}},
                        {5, {1, 5, 0.9375}},
                        {6, {1, 6, 0.96875}},
                        {7, {1, 7, 0.984375}},
                        {10, {2, 9, 1 - 22.0 / 1024}},
                        {20, {6, 15, 125647.0 / 131072}},
                        {30, {10, 21, 0.9572260547}},
                        {31, {10, 22, 0.9705506265}},
                        {50, {18, 33, 0.9671608624}},
                        {100, {40, 61, 0.9647997998}},
                        {1000, {469, 532, 0.9537088026}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.n);
    const Ranks ranks = median_interval_ranks(c.n);
    EXPECT_EQ(ranks.low, c.ranks.low);
    EXPECT_EQ(ranks.high, c.ranks.high);
    EXPECT_NEAR(ranks.coverage, c.ranks.coverage, 1e-7);
  }
}

TEST(Summarize, GivesMedianIntervalAndSpreadWhateverTheOrder) {
  std::vector<double> values = one_to(10);
  std::reverse(values.begin(), values.end());
  std::swap(values[2], values[7]);

  const Summary summary = summarize(values);

  EXPECT_EQ(summary.runs, 10u);
  EXPECT_DOUBLE_EQ(summary.median, 5.5);
  EXPECT_DOUBLE_EQ(summary.median_interval.low, 2);
  EXPECT_DOUBLE_EQ(summary.median_interval.high, 9);
  // (n - 1) * 0.1 = 0.9: nine tenths of the way from 1 to 2.
  EXPECT_DOUBLE_EQ(summary.p10, 1.9);
  EXPECT_DOUBLE_EQ(summary.p90, 9.1);
  EXPECT_DOUBLE_EQ(summary.min, 1);
  EXPECT_DOUBLE_EQ(summary.max, 10);

  const Summary odd = summarize({3, 1, 2});
  EXPECT_DOUBLE_EQ(odd.median, 2);
  const Summary single = summarize({4});
  EXPECT_DOUBLE_EQ(single.median, 4);
  EXPECT_DOUBLE_EQ(single.p10, 4);
  EXPECT_DOUBLE_EQ(single.p90, 4);
}

TEST(MannWhitney, MatchesHandWorkedValues) {
  // Separated samples of 5: U = 0, mean 12.5, variance 25 * 11 / 12;
  // z = 12 / 4.787 = 2.507 after the continuity correction.
  EXPECT_NEAR(mann_whitney_p_value({1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}),
              0.0121858, 1e-6);
  // Ties: mid-ranks 1, 3, 3, 3, 5.5, 5.5, 7.5, 7.5 give the first sample
  // 12.5, so U = 2.5 against a mean of 8. Tie groups of 3, 2 and 2 take 36
  // from the variance: 16 / 12 * (9 - 36 / 56) = 11.143; z = 5 / 3.338.
  EXPECT_NEAR(mann_whitney_p_value({1, 2, 2, 3}, {2, 3, 4, 4}), 0.134169, 1e-6);
}

TEST(MannWhitney, IsSymmetricAndOneWithoutEvidence) {
  const std::vector<double> first = {5.1, 4.9, 5.3, 5.0, 5.2, 5.2};
  const std::vector<double> second = {5.6, 5.2, 5.8, 5.4, 5.9};
  EXPECT_DOUBLE_EQ(mann_whitney_p_value(first, second),
                   // The samples swapped, on purpose.
                   // NOLINTNEXTLINE(readability-suspicious-call-argument)
                   mann_whitney_p_value(second, first));
  // All tied: no variance at all.
  EXPECT_EQ(mann_whitney_p_value({2, 2, 2}, {2, 2}), 1.0);
  // Identical samples: U sits on its mean.
  EXPECT_EQ(mann_whitney_p_value(first, first), 1.0);
}

TEST(MannWhitney, SortedFirstSampleGivesTheSameBits) {
  // Ties within each sample and across them, values of the second alone,
  // all tied, a NaN, and more values than it works out in integers.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> many;
  for (std::size_t k = 0; k < 140000; ++k)
    many.push_back(static_cast<double>(k % 997));
  std::vector<double> tied_first;
  std::vector<double> tied_second;
  for (std::size_t k = 0; k < 5000; ++k)
    tied_first.push_back(static_cast<double>(k % 37));
  for (std::size_t k = 0; k < 300; ++k)
    tied_second.push_back(static_cast<double>(k % 41) +
                          (k % 2 == 0 ? 0.0 : 0.5));
  const std::vector<std::pair<std::vector<double>, std::vector<double>>> cases =
      {{{5.1, 4.9, 5.3, 5.0, 5.2, 5.2}, {5.6, 5.2, 5.8, 5.2, 4.0, 5.9}},
       {{2, 2, 2}, {2, 2}},
       {{1, 3, 3, 7}, {3, 3, 3, 0.5, 9, 9}},
       {{1, nan, 2}, {2, 3}},
       {tied_first, tied_second},
       {many, {3, 400.5, 996, 5}}};
  for (const auto &[first, second] : cases) {
    SCOPED_TRACE(testing::Message()
                 << first.size() << " against " << second.size() << " values");
    const SortedFirstSample sorted(first);
    const double expected = mann_whitney_p_value(first, second);
    const double p = sorted.p_value(second);
    EXPECT_TRUE(p == expected || (std::isnan(p) && std::isnan(expected)));
  }
}

TEST(Percentile, BySelectionIsTheSortedOne) {
  const double huge = std::numeric_limits<double>::max();
  const double infinity = std::numeric_limits<double>::infinity();
  const std::vector<std::vector<double>> cases = {
      {3},
      {2, 1},
      {1, 1, 1, 1},
      {0, infinity, 5, 0, infinity},
      {huge, -huge, huge, 1},
      {5, 4, 3, 2, 1, 1, 2, 3, 4, 5, 6},
      // A span so narrow that its buckets' width is no double.
      {3e-320, 0, 1e-320, 2e-320, 1e-320}};
  std::vector<std::vector<double>> all = cases;
  // Nearly every value in the first of the buckets the span is cut into.
  std::vector<double> crowded;
  for (std::size_t k = 0; k < 10000; ++k)
    crowded.push_back(1 + static_cast<double>(k % 97) * 1e-12);
  crowded[5000] = 1e6;
  all.push_back(crowded);
  for (std::size_t n : {39u, 40u, 41u, 200u, 1000u, 10000u})
    for (const std::vector<double> &sample : samples_of(n))
      all.push_back(sample);
  for (const std::vector<double> &values : all) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const std::vector<double> fractions = {0.0, 0.025, 0.1, 0.5,
                                           0.9, 0.975, 1.0};
    const std::vector<double> selected =
        percentiles_by_selection(values, fractions);
    for (std::size_t k = 0; k < fractions.size(); ++k) {
      SCOPED_TRACE(testing::Message()
                   << values.size() << " values, fraction " << fractions[k]);
      const double expected = percentile_of_sorted(sorted, fractions[k]);
      // Bit for bit, infinities and NaN from inf - inf alike.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(expected),
                std::bit_cast<std::uint64_t>(selected[k]))
          << expected << " against " << selected[k];
    }
  }
}

} // namespace

} // namespace complex32dynamic_stats
