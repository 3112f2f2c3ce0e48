#pragma once

// The statistics of a series of runs, written so that the same figures give
// the same results, to the last bit, on every platform.

#include <algorithm>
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

// The first sample of mann_whitney_p_value sorted once, for many second
// samples, as rank compares every machine with one baseline: p_value gives
// mann_whitney_p_value's to the last bit, in time m log n for a second
// sample of m values rather than (n + m) log (n + m).
class SortedFirstSample {
public:
  explicit SortedFirstSample(std::vector<double> first);
  double p_value(const std::vector<double> &second) const;

private:
  std::vector<double> first_;
  std::vector<double> sorted_;
  // The sum of t^3 - t over the first sample's groups of tied values.
  std::uint64_t tie_sum_ = 0;
  bool has_nan_ = false;
};

// The median of a resample of n values from how often each was drawn, in
// one walk from the smallest: drawn(rank) is how often the rank-th smallest
// value was drawn, value(rank) that value. The bootstrap finds each
// resample's median so, instead of sorting it.
template <typename Drawn, typename Value>
double median_of_draws(std::size_t n, Drawn drawn, Value value) {
  // The middle value, or for an even count the middle two.
  const std::size_t high = n / 2;
  const std::size_t low = n % 2 == 1 ? high : high - 1;
  std::size_t below = 0;
  std::size_t rank = 0;
  for (;; ++rank) {
    below += drawn(rank);
    if (below > low)
      break;
  }
  const double low_value = value(rank);
  while (below <= high)
    below += drawn(++rank);
  const double high_value = value(rank);
  return n % 2 == 1 ? low_value : (low_value + high_value) / 2;
}

// The values that the given ranks, counted from 0, would hold if values
// were sorted, to the last bit, found without sorting them. Each rank is
// below values.size(); no value may be NaN.
std::vector<double> values_at_ranks(const std::vector<double> &values,
                                    const std::vector<std::size_t> &ranks);

// Where percentile_of_sorted takes the fraction-th quantile of n sorted
// values: the rank below it, the rank above and the weight of the second.
struct PercentilePlace {
  std::size_t below = 0;
  std::size_t above = 0;
  double weight = 0;
};
PercentilePlace percentile_place(std::size_t n, double fraction);

// The quantile at place from the values at its two ranks, as
// percentile_of_sorted works it out.
double percentile_at(const PercentilePlace &place, double below, double above);

// The fraction-th quantile of values for each of the fractions, as
// percentile_of_sorted gives it of them sorted, to the last bit.
// None of them may be NaN.
std::vector<double>
percentiles_by_selection(const std::vector<double> &values,
                         const std::vector<double> &fractions);

// Their 2.5th and 97.5th: the 95 % interval of a bootstrap's figures.
Interval percentile_interval(const std::vector<double> &values);

} // namespace complex32dynamic_stats
