// The bootstrap and its generator against values known from their
// definitions: SplitMix64's words and indexes, and every faster way of the
// bootstrap to the bit of the one that sorts every resample.

#include "analyse/bootstrap.hpp"
#include "analyse/statistics.hpp"
#include "support/bootstrap_reference.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace complex32dynamic_stats {

namespace {

using test_support::samples_of;
using test_support::sorting_bootstrap;
using test_support::state_giving;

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

} // namespace

} // namespace complex32dynamic_stats
