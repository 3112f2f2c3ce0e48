// The statistics against values known from their definitions.

#include "analyse/statistics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace complex32dynamic_stats {

namespace {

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

TEST(SplitMix64, FollowsTheReferenceSplitmix64) {
  SplitMix64 generator(0);
  EXPECT_EQ(generator.next(), 0xe220a8397b1dcdafu);
  EXPECT_EQ(generator.next(), 0x6e789e6aa1b965f4u);
  EXPECT_EQ(generator.next(), 0x06c45d188009454fu);
}

TEST(SplitMix64, MapsWordsToIndexesWithoutBias) {
  // The first word of seed 0 ends ...cdaf: 0xe220a8397b1dcdaf % 10 = 7.
  SplitMix64 generator(0);
  EXPECT_EQ(generator.index_below(10), 0xe220a8397b1dcdafu % 10);
  EXPECT_EQ(generator.index_below(1), 0u);

  // Every index comes up, each close to its share.
  std::vector<std::size_t> counts(7);
  for (int k = 0; k < 70000; ++k)
    ++counts[generator.index_below(counts.size())];
  for (std::size_t count : counts)
    EXPECT_NEAR(static_cast<double>(count), 10000, 500);
}

TEST(SplitMix64, DrawsIndexesByRejectionAndRemainder) {
  struct Case {
    std::uint64_t count;
    // The last word of the last complete block of count values, worked out
    // apart from the code: floor(2^64 / count) * count - 1.
    std::uint64_t limit;
  };
  // Counts that divide 2^64, that do not, and ones near the word's size,
  // where words fall outside the last whole block and are drawn again.
  const Case cases[] = {{1, 0xffffffffffffffff},
                        {2, 0xffffffffffffffff},
                        {3, 0xfffffffffffffffe},
                        {7, 0xfffffffffffffffd},
                        {10, 0xfffffffffffffff9},
                        {30, 0xffffffffffffffef},
                        {100000, 0xffffffffffff365f},
                        {0x100000001, 0xfffffffffffffffe},
                        {0x8000000000000005, 0x8000000000000004},
                        {0xffffffffffffffff, 0xfffffffffffffffe}};
  for (const Case &c : cases) {
    if (c.count > SIZE_MAX)
      continue;
    const auto count = static_cast<std::size_t>(c.count);
    SCOPED_TRACE(count);
    SplitMix64 words(c.count);
    SplitMix64 indexes(c.count);
    const IndexRange range(count);
    for (int k = 0; k < 1000; ++k) {
      std::uint64_t word = words.next();
      while (word > c.limit)
        word = words.next();
      ASSERT_EQ(range.draw(indexes), word % c.count);
    }
  }
}

TEST(Bootstrap, GivesTheSameIntervalEverywhere) {
  const std::vector<double> base = {10.2, 9.8,  10.1, 10.4, 9.9,
                                    10.0, 10.3, 9.7,  10.6, 10.1};
  const std::vector<double> candidate = {11.0, 11.4, 10.9, 11.2, 11.1,
                                         10.8, 11.6, 11.3, 11.0, 11.2};

  const Interval first = bootstrap_ratio_interval(base, candidate);
  const Interval again = bootstrap_ratio_interval(base, candidate);

  EXPECT_EQ(first.low, again.low);
  EXPECT_EQ(first.high, again.high);
  // Worked out once on x86-64 Linux; every other build must agree to the
  // last bit, the generator and the index mapping being fully defined.
  EXPECT_EQ(first.low, 0x1.12bb512bb512cp+0);
  EXPECT_EQ(first.high, 0x1.21c96bdb9d3dp+0);
  EXPECT_LT(first.low, 11.1 / 10.1);
  EXPECT_GT(first.high, 11.1 / 10.1);
  // Another seed draws other resamples.
  const Interval other = bootstrap_ratio_interval(base, candidate, 1);
  EXPECT_TRUE(other.low != first.low || other.high != first.high);
}

TEST(Bootstrap, HoldsOneForTheSameSample) {
  const std::vector<double> sample = {4, 5, 6, 5, 4, 6, 5, 5, 4, 6, 5, 7};
  const Interval interval = bootstrap_ratio_interval(sample, sample);
  EXPECT_LT(interval.low, 1);
  EXPECT_GT(interval.high, 1);
}

} // namespace

} // namespace complex32dynamic_stats
