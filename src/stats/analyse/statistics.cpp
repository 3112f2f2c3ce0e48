#include "analyse/statistics.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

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

PercentilePlace percentile_place(std::size_t n, double fraction) {
  const double position = fraction * static_cast<double>(n - 1);
  const auto below = static_cast<std::size_t>(position);
  if (below + 1 >= n)
    return {n - 1, n - 1, 0};
  return {below, below + 1, position - static_cast<double>(below)};
}

double percentile_at(const PercentilePlace &place, double below, double above) {
  if (place.below == place.above)
    return below;
  return below + place.weight * (above - below);
}

double percentile_of_sorted(const std::vector<double> &sorted,
                            double fraction) {
  const PercentilePlace place = percentile_place(sorted.size(), fraction);
  return percentile_at(place, sorted[place.below], sorted[place.above]);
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

namespace {

// Up to this many values pooled, every sum mann_whitney_p_value adds up, of
// half-integer ranks and of t^3 - t, is an integer or a half below 2^53, so
// the double sums are exact whatever their order, and the sums worked out
// in integers are the same doubles.
constexpr std::size_t largest_exact_pool = std::size_t{1} << 17;

std::uint64_t tie_term(std::uint64_t tied) { return tied * tied * tied - tied; }

} // namespace

SortedFirstSample::SortedFirstSample(std::vector<double> first)
    : first_(std::move(first)), sorted_(first_) {
  has_nan_ = std::any_of(sorted_.begin(), sorted_.end(),
                         [](double value) { return std::isnan(value); });
  if (has_nan_)
    return;
  std::sort(sorted_.begin(), sorted_.end());
  for (std::size_t start = 0; start < sorted_.size();) {
    std::size_t end = start + 1;
    while (end < sorted_.size() && sorted_[end] == sorted_[start])
      ++end;
    tie_sum_ += tie_term(end - start);
    start = end;
  }
}

double SortedFirstSample::p_value(const std::vector<double> &second) const {
  if (has_nan_ || first_.size() + second.size() > largest_exact_pool ||
      std::any_of(second.begin(), second.end(),
                  [](double value) { return std::isnan(value); }))
    return mann_whitney_p_value(first_, second);
  std::vector<double> values = second;
  std::sort(values.begin(), values.end());
  // Twice the first sample's rank sum: each first value's rank among its
  // own, n (n + 1) in all, is raised by each second value below it, and
  // by half of each second value equal to it.
  const std::uint64_t n = first_.size();
  std::uint64_t twice_rank_sum = n * (n + 1);
  std::uint64_t tie_sum = tie_sum_;
  for (std::size_t start = 0; start < values.size();) {
    std::size_t end = start + 1;
    while (end < values.size() && values[end] == values[start])
      ++end;
    const auto [low, high] =
        std::equal_range(sorted_.begin(), sorted_.end(), values[start]);
    const auto equal = static_cast<std::uint64_t>(high - low);
    const auto above = static_cast<std::uint64_t>(sorted_.end() - high);
    const std::uint64_t tied = end - start;
    twice_rank_sum += tied * (2 * above + equal);
    tie_sum += tie_term(equal + tied) - tie_term(equal);
    start = end;
  }
  return mann_whitney_p_of_ranks(static_cast<double>(twice_rank_sum) / 2,
                                 first_.size(), second.size(),
                                 static_cast<double>(tie_sum));
}

namespace {

// Buckets of equal width between the smallest value and the largest: enough
// that a bootstrap's figures spread thin, few enough that their counts stay
// in the processor's nearest cache.
constexpr std::size_t selection_buckets = 4096;

std::vector<double>
values_at_ranks_by_sorting(const std::vector<double> &values,
                           const std::vector<std::size_t> &ranks) {
  std::vector<double> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  std::vector<double> found;
  found.reserve(ranks.size());
  for (std::size_t rank : ranks)
    found.push_back(sorted[rank]);
  return found;
}

} // namespace

std::vector<double> values_at_ranks(const std::vector<double> &values,
                                    const std::vector<std::size_t> &ranks) {
  const auto [smallest, largest] =
      std::minmax_element(values.begin(), values.end());
  const double low = *smallest;
  if (!(*largest > low))
    return std::vector<double>(ranks.size(), low);
  const double span = *largest - low;
  const double scale = static_cast<double>(selection_buckets) / span;
  // Infinite values, or a span too wide or too narrow for a double.
  if (!std::isfinite(span) || !std::isfinite(scale))
    return values_at_ranks_by_sorting(values, ranks);

  // No bucket holds a value above one in a later bucket: the subtraction,
  // the multiplication by a positive number and the truncation all keep
  // the order of the values.
  auto bucket_of = [low, scale](double value) {
    return std::min(selection_buckets - 1,
                    static_cast<std::size_t>((value - low) * scale));
  };
  std::vector<std::uint32_t> counts(selection_buckets);
  for (double value : values)
    ++counts[bucket_of(value)];

  // The ranks from the lowest, each with its bucket and its rank among that
  // bucket's values.
  std::vector<std::size_t> by_rank(ranks.size());
  std::iota(by_rank.begin(), by_rank.end(), std::size_t{0});
  std::sort(
      by_rank.begin(), by_rank.end(),
      [&ranks](std::size_t a, std::size_t b) { return ranks[a] < ranks[b]; });
  std::vector<std::size_t> rank_buckets;
  std::vector<std::size_t> ranks_within;
  std::size_t bucket = 0;
  std::size_t before = 0;
  for (std::size_t k : by_rank) {
    while (before + counts[bucket] <= ranks[k])
      before += counts[bucket++];
    rank_buckets.push_back(bucket);
    ranks_within.push_back(ranks[k] - before);
  }

  std::vector<double> found(ranks.size());
  std::vector<double> held;
  for (std::size_t k = 0; k < by_rank.size(); ++k) {
    if (k == 0 || rank_buckets[k] != rank_buckets[k - 1]) {
      held.clear();
      for (double value : values)
        if (bucket_of(value) == rank_buckets[k])
          held.push_back(value);
    }
    const auto nth =
        held.begin() + static_cast<std::ptrdiff_t>(ranks_within[k]);
    std::nth_element(held.begin(), nth, held.end());
    found[by_rank[k]] = *nth;
  }
  return found;
}

std::vector<double>
percentiles_by_selection(const std::vector<double> &values,
                         const std::vector<double> &fractions) {
  std::vector<PercentilePlace> places;
  std::vector<std::size_t> ranks;
  for (double fraction : fractions) {
    places.push_back(percentile_place(values.size(), fraction));
    ranks.push_back(places.back().below);
    ranks.push_back(places.back().above);
  }
  const std::vector<double> at = values_at_ranks(values, ranks);
  std::vector<double> percentiles;
  for (std::size_t k = 0; k < places.size(); ++k)
    percentiles.push_back(percentile_at(places[k], at[2 * k], at[2 * k + 1]));
  return percentiles;
}

Interval percentile_interval(const std::vector<double> &values) {
  const std::vector<double> bounds =
      percentiles_by_selection(values, {0.025, 0.975});
  return {bounds[0], bounds[1]};
}

} // namespace complex32dynamic_stats
