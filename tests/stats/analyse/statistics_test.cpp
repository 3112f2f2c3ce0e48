// The statistics against values known from their definitions.

#include "analyse/bootstrap.hpp"
#include "analyse/statistics.hpp"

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

// The bootstrap as its definition states it, with nothing done for speed:
// each resample drawn with replacement through a plain remainder and sorted,
// every ratio kept and all of them sorted.
Interval sorting_bootstrap(const std::vector<double> &first,
                           const std::vector<double> &second,
                           std::uint64_t seed, std::size_t resamples) {
  SplitMix64 generator(seed);
  auto resample_median = [&generator](const std::vector<double> &sample) {
    const std::uint64_t count = sample.size();
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % count + 1) % count;
    std::vector<double> resample;
    for (std::size_t k = 0; k < sample.size(); ++k) {
      std::uint64_t word = generator.next();
      while (word > limit)
        word = generator.next();
      resample.push_back(sample[static_cast<std::size_t>(word % count)]);
    }
    std::sort(resample.begin(), resample.end());
    return median_of_sorted(resample);
  };
  std::vector<double> ratios;
  for (std::size_t k = 0; k < resamples; ++k) {
    const double first_median = resample_median(first);
    ratios.push_back(resample_median(second) / first_median);
  }
  std::sort(ratios.begin(), ratios.end());
  return {percentile_of_sorted(ratios, 0.025),
          percentile_of_sorted(ratios, 0.975)};
}

// Samples of n runs of the kinds that test a median's walk: spread, many
// ties, far outliers, all the same, and already in order.
std::vector<std::vector<double>> samples_of(std::size_t n) {
  SplitMix64 generator(n);
  auto unit = [&generator] {
    return static_cast<double>(generator.next() >> 11) * 0x1.0p-53;
  };
  std::vector<double> spread;
  std::vector<double> ties;
  std::vector<double> outliers;
  std::vector<double> sorted;
  for (std::size_t k = 0; k < n; ++k) {
    spread.push_back(6 * (1 + 0.05 * (unit() - 0.5)));
    ties.push_back(6 + 0.1 * static_cast<double>(generator.next() % 3));
    outliers.push_back(unit() < 0.1 ? 1e-3 * unit() : 6 + unit());
    sorted.push_back(static_cast<double>(n - k));
  }
  return {spread, ties, outliers, std::vector<double>(n, 6.5), sorted};
}

TEST(Bootstrap, GivesWhatSortingEveryResampleGives) {
  struct Case {
    std::size_t n;
    std::size_t resamples;
  };
  // Short series, and long ones on either side of the length where the
  // counts are kept by index rather than by place, with fewer resamples.
  const Case cases[] = {{1, 1201},   {2, 1201},   {3, 1201},   {4, 1201},
                        {5, 1201},   {10, 1201},  {29, 1201},  {30, 1201},
                        {31, 1201},  {64, 1201},  {101, 1201}, {200, 1201},
                        {16380, 21}, {16384, 21}, {20000, 21}};
  for (const auto [n, resamples] : cases) {
    const std::vector<std::vector<double>> samples = samples_of(n);
    for (std::size_t a = 0; a < samples.size(); ++a) {
      // Each kind against another, and a sample of another size.
      const std::vector<double> &first = samples[a];
      const std::vector<double> &second = samples[(a + 1) % samples.size()];
      const std::vector<double> longer = samples_of(n + 7)[a];
      SCOPED_TRACE(testing::Message() << n << " runs, kind " << a);
      for (const auto &[base, candidate] :
           {std::pair{&first, &second}, std::pair{&longer, &first}}) {
        const Interval expected =
            sorting_bootstrap(*base, *candidate, bootstrap_seed, resamples);
        const Interval interval = bootstrap_ratio_interval(
            *base, *candidate, bootstrap_seed, resamples);
        EXPECT_EQ(interval.low, expected.low);
        EXPECT_EQ(interval.high, expected.high);
      }
    }
  }
}

// The state whose next word is word: SplitMix64's mixing undone step by
// step, each xor-shift and each product by an odd number being invertible.
std::uint64_t state_giving(std::uint64_t word) {
  auto undo_shift = [](std::uint64_t z, unsigned shift) {
    std::uint64_t x = z;
    for (unsigned k = shift; k < 64; k += shift)
      x = z ^ (x >> shift);
    return x;
  };
  auto inverse = [](std::uint64_t odd) {
    std::uint64_t x = odd; // right to 3 bits; each step doubles them
    for (int k = 0; k < 5; ++k)
      x *= 2 - odd * x;
    return x;
  };
  std::uint64_t z = undo_shift(word, 31);
  z = undo_shift(z * inverse(0x94d049bb133111eb), 27);
  z = undo_shift(z * inverse(0xbf58476d1ce4e5b9), 30);
  return z;
}

TEST(Bootstrap, DrawnInPartsGivesTheIntervalOfOnePass) {
  // Below a count that is not a power of two, the word 2^64 - 1 is drawn
  // again. The seed is chosen so that the 100th draw is that word: every
  // part after the first starts one word off, and must be drawn again from
  // the right place.
  const std::vector<double> first = samples_of(11)[0];
  const std::vector<double> second = samples_of(13)[0];
  const std::uint64_t rejected = state_giving(UINT64_MAX);
  ASSERT_EQ(SplitMix64(rejected - SplitMix64::increment).next(), UINT64_MAX);
  const std::uint64_t seed = rejected - 100 * SplitMix64::increment;
  const std::size_t resamples = 2000;
  const Interval expected = sorting_bootstrap(first, second, seed, resamples);

  RatioBootstrap bootstrap(first, second, seed, resamples);
  ASSERT_GT(bootstrap.parts(), 2u);
  // Last part first, as threads may draw them.
  for (std::size_t part = bootstrap.parts(); part-- > 0;)
    bootstrap.draw(part);
  const Interval interval = bootstrap.interval();
  EXPECT_EQ(interval.low, expected.low);
  EXPECT_EQ(interval.high, expected.high);
}

TEST(Bootstrap, SharedFirstSampleGivesTheIntervalOfOnePass) {
  // Every kind of second sample of one size against one first sample, the
  // first of another size.
  // The second sides' draws counted once and kept in bytes up to 255
  // values, in two bytes beyond, and drawn again for each second sample
  // once 1201 resamples of them would not fit.
  for (const auto &[first_size, second_size] :
       {std::pair<std::size_t, std::size_t>{30, 30},
        {3, 4},
        {31, 255},
        {30, 256},
        {30, 7000}}) {
    const std::vector<double> first = samples_of(first_size)[0];
    const SharedFirstSample shared(first, second_size, bootstrap_seed, 1201);
    for (const std::vector<double> &second : samples_of(second_size)) {
      SCOPED_TRACE(testing::Message()
                   << first_size << " against " << second_size << " runs");
      const Interval expected =
          bootstrap_ratio_interval(first, second, bootstrap_seed, 1201);
      const Interval interval = shared.ratio_interval(second);
      EXPECT_EQ(interval.low, expected.low);
      EXPECT_EQ(interval.high, expected.high);
    }
  }
  // A word drawn again among the first sample's draws (the 100th, in the
  // fifth resample of 11 + 13 draws), and among the second's, which are
  // counted once for every second sample (the 108th).
  const std::vector<double> first = samples_of(11)[0];
  const std::vector<double> second = samples_of(13)[0];
  const std::uint64_t rejected = state_giving(UINT64_MAX);
  for (const std::uint64_t draws_before : {100u, 108u}) {
    SCOPED_TRACE(testing::Message() << "word " << draws_before << " again");
    const std::uint64_t seed = rejected - draws_before * SplitMix64::increment;
    const Interval expected = sorting_bootstrap(first, second, seed, 300);
    const Interval interval = SharedFirstSample(first, second.size(), seed, 300)
                                  .ratio_interval(second);
    EXPECT_EQ(interval.low, expected.low);
    EXPECT_EQ(interval.high, expected.high);
  }
}

TEST(Bootstrap, SecondSidesCountTheDrawsOfEachResample) {
  // Kept as counts in bytes, the largest size so kept, kept in two bytes,
  // and drawn again for each sample; a word is drawn again in the second
  // resample.
  const std::uint64_t rejected = state_giving(UINT64_MAX);
  for (const std::size_t size : {std::size_t{13}, std::size_t{255},
                                 std::size_t{300}, std::size_t{65536}}) {
    SCOPED_TRACE(testing::Message() << size << " values");
    const std::size_t resamples = 4;
    const std::uint64_t seed = rejected - (size + 3) * SplitMix64::increment;
    SecondSides sides(size, resamples);
    SplitMix64 generator(seed);
    for (std::size_t resample = 0; resample < resamples; ++resample)
      sides.draw(resample, generator);

    SplitMix64 documented(seed);
    std::vector<std::vector<std::size_t>> expected(
        resamples, std::vector<std::size_t>(size));
    for (std::vector<std::size_t> &counts : expected)
      for (std::size_t k = 0; k < size; ++k)
        ++counts[documented.index_below(size)];
    EXPECT_EQ(generator, documented);

    std::size_t visited = 0;
    sides.visit([&](std::size_t resample, auto drawn) {
      EXPECT_EQ(resample, visited++);
      for (std::size_t k = 0; k < size; ++k)
        EXPECT_EQ(drawn(k), expected[resample][k]) << "value " << k;
    });
    EXPECT_EQ(visited, resamples);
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
