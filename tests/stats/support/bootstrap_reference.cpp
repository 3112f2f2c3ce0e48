/*
 * Builds repeatable samples and a slow, plain bootstrap to compare against. Both draw from a
 * SplitMix64 seeded from their arguments, so equal arguments give equal results. The last function
 * works backwards through that generator's mixing, from a word to the value it was mixed from.
 */
#include "support/bootstrap_reference.hpp"

#include "analyse/bootstrap.hpp"

#include <algorithm>

namespace test_support {

using complex32dynamic_stats::Interval;
using complex32dynamic_stats::median_of_sorted;
using complex32dynamic_stats::percentile_of_sorted;
using complex32dynamic_stats::SplitMix64;

std::vector<std::vector<double>> samples_of(std::size_t n) {
  SplitMix64 generator(n);
  auto unit = [&generator] {
    // The top 53 bits fit a double exactly, so the result is below 1.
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

Interval sorting_bootstrap(const std::vector<double> &first,
                           const std::vector<double> &second,
                           std::uint64_t seed, std::size_t resamples) {
  SplitMix64 generator(seed);
  auto resample_median = [&generator](const std::vector<double> &sample) {
    const std::uint64_t count = sample.size();
    // The last word of the largest range that count divides evenly; words above it are redrawn to
    // keep the remainder unbiased. For count 3 only UINT64_MAX is redrawn, for 4 none. An empty
    // sample would divide by zero.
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
    // Drawn in its own statement: the operands of a division have no fixed order, and both medians
    // advance one generator.
    const double first_median = resample_median(first);
    ratios.push_back(resample_median(second) / first_median);
  }
  std::sort(ratios.begin(), ratios.end());
  return {percentile_of_sorted(ratios, 0.025),
          percentile_of_sorted(ratios, 0.975)};
}

std::uint64_t state_giving(std::uint64_t word) {
  auto undo_shift = [](std::uint64_t z, unsigned shift) {
    std::uint64_t x = z;
    // Each pass makes shift more top bits right: for 31, 31 bits, then 62, then all 64.
    for (unsigned k = shift; k < 64; k += shift)
      x = z ^ (x >> shift);
    return x;
  };
  auto inverse = [](std::uint64_t odd) {
    std::uint64_t x = odd; // right to 3 bits; each step doubles them
    // Five steps: 6, 12, 24, 48, then past 64 bits.
    for (int k = 0; k < 5; ++k)
      x *= 2 - odd * x;
    return x;
  };
  std::uint64_t z = undo_shift(word, 31);
  z = undo_shift(z * inverse(0x94d049bb133111eb), 27);
  z = undo_shift(z * inverse(0xbf58476d1ce4e5b9), 30);
  return z;
}

} // namespace test_support
