#pragma once

// Samples of the kinds that test a median's walk, and the bootstrap as its
// definition states it, against which the tool's faster ways are checked.

#include "analyse/statistics.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace test_support {

// Samples of n runs of the kinds that test a median's walk: spread, many
// ties, far outliers, all the same, and already in order.
std::vector<std::vector<double>> samples_of(std::size_t n);

// The bootstrap as its definition states it, with nothing done for speed:
// each resample drawn with replacement through a plain remainder and sorted,
// every ratio kept and all of them sorted.
complex32dynamic_stats::Interval
sorting_bootstrap(const std::vector<double> &first,
                  const std::vector<double> &second, std::uint64_t seed,
                  std::size_t resamples);

// The state whose next word is word: SplitMix64's mixing undone step by
// step, each xor-shift and each product by an odd number being invertible.
std::uint64_t state_giving(std::uint64_t word);

} // namespace test_support
