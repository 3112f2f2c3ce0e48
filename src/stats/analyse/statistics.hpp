#pragma once

// The statistics of a series of runs, written so that the same figures give
// the same results, to the last bit, on every platform.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace complex32dynamic_stats {

struct Interval {
  double low = 0;
  double high = 0;
};

// The 1-based ranks of the order statistics that bound the median's
// interval in a sample of n.
struct Ranks {
  std::size_t low = 0;
  std::size_t high = 0;
  // The chance that the interval they bound holds the median.
  double coverage = 0;
};

struct Summary {
  std::size_t runs = 0;
  double median = 0;
  Interval median_interval;
  // At least 0.95, but for fewer than 6 runs: then the interval is the
  // whole range, which holds the median with less confidence.
  double median_interval_coverage = 0;
  double p10 = 0;
  double p90 = 0;
  double min = 0;
  double max = 0;
};

// The middle value; for an even count, the mean of the middle two.
double median_of_sorted(const std::vector<double> &sorted);

// The widest pair of ranks (k, n + 1 - k) whose interval still covers the
// median with probability at least 95 % for any continuous distribution.
// Below 6 values no pair reaches 95 %: the whole range is returned, with
// its lower coverage.
Ranks median_interval_ranks(std::size_t n);

// The fraction-th quantile with linear interpolation between the closest
// ranks: (n - 1) * fraction counted from the smallest value.
double percentile_of_sorted(const std::vector<double> &sorted, double fraction);

// Summarises a non-empty sample.
Summary summarize(std::vector<double> values);

// The two-sided p-value of the Mann-Whitney U test that neither sample tends
// to be larger than the other: normal approximation with mid-ranks for ties,
// the tie correction of the variance and a continuity correction. 1 when
// every value is the same.
double mann_whitney_p_value(const std::vector<double> &first,
                            const std::vector<double> &second);

// The same p-value from the first sample's sum of mid-ranks in the pooled
// sample, the two sizes and the sum of t^3 - t over each group of t tied
// values, for a caller that ranks the values its own way.
double mann_whitney_p_of_ranks(double first_rank_sum, std::size_t first_size,
                               std::size_t second_size, double tie_sum);

// The SplitMix64 generator of 64-bit words: small, fast, and fully defined,
// so that a seed gives the same draws everywhere.
class SplitMix64 {
public:
  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  // A uniform index below count, with no bias: draws that fall in the
  // incomplete last block of count values are drawn again.
  std::size_t index_below(std::size_t count);

private:
  std::uint64_t state_;
};

// Draws indexes below a fixed count exactly as SplitMix64::index_below does,
// with its divisions worked out once: the bootstrap draws billions.
class IndexRange {
public:
  explicit IndexRange(std::size_t count);
  std::size_t draw(SplitMix64 &generator) const;

private:
  std::uint64_t count_;
  // The largest word that falls in a complete block of count values.
  std::uint64_t limit_;
  // floor(2^64 / count), for a remainder by two multiplications; 0 where
  // the compiler has no 128-bit product.
  std::uint64_t reciprocal_ = 0;
  std::uint64_t remainder(std::uint64_t word) const;
};

inline constexpr std::uint64_t bootstrap_seed = 0x636f6d706c657832;
inline constexpr std::size_t bootstrap_resamples = 10000;

// The 95 % percentile bootstrap interval of median(second) / median(first):
// both samples are resampled with replacement, each time, from one
// generator seeded with seed.
Interval bootstrap_ratio_interval(const std::vector<double> &first,
                                  const std::vector<double> &second,
                                  std::uint64_t seed = bootstrap_seed,
                                  std::size_t resamples = bootstrap_resamples);

} // namespace complex32dynamic_stats
