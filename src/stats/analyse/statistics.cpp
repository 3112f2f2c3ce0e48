#include "analyse/statistics.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#ifdef __SIZEOF_INT128__
// A product of two words, which GCC and Clang give on 64-bit targets.
__extension__ typedef unsigned __int128 Product;
#endif

namespace complex32dynamic_stats {

double median_of_sorted(const std::vector<double> &sorted) {
  const std::size_t n = sorted.size();
  if (n % 2 == 1)
    return sorted[n / 2];
  return (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

Ranks median_interval_ranks(std::size_t n) {
  if (n == 0)
    return {};
  // The interval [x(k), x(n + 1 - k)] misses the median when fewer than k
  // values, or more than n - k, lie below it: 2 P(B <= k - 1) for B of
  // binomial(n, 1/2). The probabilities are summed from logarithms so that
  // long series do not underflow.
  const double log_half = std::log(0.5);
  double log_mass = static_cast<double>(n) * log_half; // P(B = 0)
  double below = 0;                                    // P(B <= k - 1)
  std::size_t k = 0;
  while (k < n / 2) {
    const double next_below = below + std::exp(log_mass);
    if (2 * next_below > 0.05)
      break;
    below = next_below;
    ++k;
    log_mass += std::log(static_cast<double>(n - k + 1)) -
                std::log(static_cast<double>(k));
  }
  if (k == 0)
    return {1, n, 1 - 2 * std::exp(static_cast<double>(n) * log_half)};
  return {k, n + 1 - k, 1 - 2 * below};
}

double percentile_of_sorted(const std::vector<double> &sorted,
                            double fraction) {
  const double position = fraction * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(position);
  if (below + 1 >= sorted.size())
    return sorted.back();
  const double weight = position - static_cast<double>(below);
  return sorted[below] + weight * (sorted[below + 1] - sorted[below]);
}

Summary summarize(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const Ranks ranks = median_interval_ranks(values.size());
  Summary summary;
  summary.runs = values.size();
  summary.median = median_of_sorted(values);
  summary.median_interval = {values[ranks.low - 1], values[ranks.high - 1]};
  summary.median_interval_coverage = ranks.coverage;
  summary.p10 = percentile_of_sorted(values, 0.1);
  summary.p90 = percentile_of_sorted(values, 0.9);
  summary.min = values.front();
  summary.max = values.back();
  return summary;
}

double mann_whitney_p_value(const std::vector<double> &first,
                            const std::vector<double> &second) {
  struct Value {
    double value;
    bool in_first;
  };
  std::vector<Value> pooled;
  for (double value : first)
    pooled.push_back({value, true});
  for (double value : second)
    pooled.push_back({value, false});
  std::sort(pooled.begin(), pooled.end(),
            [](const Value &a, const Value &b) { return a.value < b.value; });

  double first_rank_sum = 0;
  double tie_sum = 0; // the sum of t^3 - t over groups of t tied values
  for (std::size_t start = 0; start < pooled.size();) {
    std::size_t end = start + 1;
    while (end < pooled.size() && pooled[end].value == pooled[start].value)
      ++end;
    // Ranks start + 1 to end, shared.
    const double mid_rank = static_cast<double>(start + 1 + end) / 2;
    for (std::size_t k = start; k < end; ++k)
      if (pooled[k].in_first)
        first_rank_sum += mid_rank;
    const auto tied = static_cast<double>(end - start);
    tie_sum += tied * tied * tied - tied;
    start = end;
  }

  return mann_whitney_p_of_ranks(first_rank_sum, first.size(), second.size(),
                                 tie_sum);
}

double mann_whitney_p_of_ranks(double first_rank_sum, std::size_t first_size,
                               std::size_t second_size, double tie_sum) {
  const auto n1 = static_cast<double>(first_size);
  const auto n2 = static_cast<double>(second_size);
  const auto n = n1 + n2;
  const double u = first_rank_sum - n1 * (n1 + 1) / 2;
  const double mean = n1 * n2 / 2;
  const double variance = n1 * n2 / 12 * ((n + 1) - tie_sum / (n * (n - 1)));
  if (!(variance > 0))
    return 1;
  const double z =
      std::max(0.0, std::fabs(u - mean) - 0.5) / std::sqrt(variance);
  return std::min(1.0, std::erfc(z / std::sqrt(2.0)));
}

std::uint64_t SplitMix64::next() {
  state_ += 0x9e3779b97f4a7c15;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
  z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
  return z ^ (z >> 31);
}

std::size_t SplitMix64::index_below(std::size_t count) {
  return IndexRange(count).draw(*this);
}

IndexRange::IndexRange(std::size_t count)
    : count_(count),
      // The largest multiple of count that the 2^64 words hold, minus one.
      limit_(UINT64_MAX - (UINT64_MAX % count_ + 1) % count_) {
#ifdef __SIZEOF_INT128__
  if (count_ > 1)
    reciprocal_ =
        static_cast<std::uint64_t>((static_cast<Product>(1) << 64) / count_);
#endif
}

std::uint64_t IndexRange::remainder(std::uint64_t word) const {
#ifdef __SIZEOF_INT128__
  if (reciprocal_ != 0) {
    // The estimated quotient is the true one or one less, so the remainder
    // needs at most one correction.
    const auto quotient = static_cast<std::uint64_t>(
        (static_cast<Product>(word) * reciprocal_) >> 64);
    const std::uint64_t rest = word - quotient * count_;
    return rest >= count_ ? rest - count_ : rest;
  }
#endif
  return word % count_;
}

std::size_t IndexRange::draw(SplitMix64 &generator) const {
  std::uint64_t word = generator.next();
  while (word > limit_)
    word = generator.next();
  return static_cast<std::size_t>(remainder(word));
}

namespace {

// A sample sorted once, so that the median of a resample is found by
// counting how often each value was drawn and walking the counts in sorted
// order, in time linear in its size, instead of sorting every resample. It
// is the same value a sort would give, to the last bit. The indexes are 32
// bits wide so that the counts and the order stay in the processor's cache
// for 100,000 runs; a series of 2^32 runs would not fit in memory anyway.
class Resampler {
public:
  explicit Resampler(const std::vector<double> &sample)
      : order_(sample.size()), draws_(sample.size()), indexes_(sample.size()),
        sample_(sample) {
    std::iota(order_.begin(), order_.end(), std::uint32_t{0});
    std::stable_sort(order_.begin(), order_.end(),
                     [&sample](std::uint32_t a, std::uint32_t b) {
                       return sample[a] < sample[b];
                     });
  }

  // Draws as many indexes into the sample as it holds, as a resample with
  // replacement, and returns the resample's median.
  double median(SplitMix64 &generator) {
    const std::size_t n = order_.size();
    std::fill(draws_.begin(), draws_.end(), 0);
    for (std::size_t k = 0; k < n; ++k)
      ++draws_[indexes_.draw(generator)];
    // The middle value, or for an even count the middle two, in one walk.
    const std::size_t high = n / 2;
    const std::size_t low = n % 2 == 1 ? high : high - 1;
    std::size_t below = 0;
    std::size_t rank = 0;
    for (;; ++rank) {
      below += draws_[order_[rank]];
      if (below > low)
        break;
    }
    const double low_value = sample_[order_[rank]];
    while (below <= high)
      below += draws_[order_[++rank]];
    const double high_value = sample_[order_[rank]];
    return n % 2 == 1 ? low_value : (low_value + high_value) / 2;
  }

private:
  // Indexes into the sample, from its smallest value to its largest.
  std::vector<std::uint32_t> order_;
  // How often each index was drawn.
  std::vector<std::uint32_t> draws_;
  IndexRange indexes_;
  const std::vector<double> &sample_;
};

} // namespace

Interval bootstrap_ratio_interval(const std::vector<double> &first,
                                  const std::vector<double> &second,
                                  std::uint64_t seed, std::size_t resamples) {
  SplitMix64 generator(seed);
  Resampler first_resampler(first);
  Resampler second_resampler(second);
  std::vector<double> ratios(resamples);
  for (double &ratio : ratios) {
    const double first_median = first_resampler.median(generator);
    ratio = second_resampler.median(generator) / first_median;
  }
  std::sort(ratios.begin(), ratios.end());
  return {percentile_of_sorted(ratios, 0.025),
          percentile_of_sorted(ratios, 0.975)};
}

} // namespace complex32dynamic_stats
