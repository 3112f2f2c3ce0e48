#pragma once

// The figures of one run of the benchmark: two for each of its three tests,
// as its result file gives them.

#include "result_format.hpp"

#include <array>
#include <cmath>
#include <cstddef>

namespace complex32dynamic_stats {

// The tests in the order of the result file, by the names the tool uses:
// the one list of them that every count of tests comes from.
inline constexpr std::array<const char *,
                            complex32dynamic::section_titles.size()>
    test_names = {"integer", "float", "dna"};
inline constexpr std::size_t test_count = test_names.size();

// A value for each test, in the order of test_names.
template <typename Value> using PerTest = std::array<Value, test_count>;

struct TestFigures {
  // "It spends": seconds for the whole test.
  double seconds = 0;
  // "It is": millions of iterations per second.
  double rate = 0;
};

using RunFigures = PerTest<TestFigures>;

// The range of a figure that a machine can give, both "It spends" and "It
// is": no test of 32768 iterations takes a billion seconds, nor runs 10^15
// iterations a second. Beyond it, a file was made or edited, and the ratios
// of such figures would reach past what a double holds.
inline constexpr double smallest_figure = 1e-9;
inline constexpr double largest_figure = 1e9;

inline bool is_possible_figure(double value) {
  return value >= smallest_figure && value <= largest_figure;
}

// Whether a test's rate is the one its seconds give: the result file rounds
// each figure to six significant digits, so the two agree to about 1e-5.
inline bool rate_agrees_with_seconds(const TestFigures &figures) {
  const double expected = complex32dynamic::rate_from_seconds(figures.seconds);
  return std::fabs(figures.rate - expected) <= 2e-5 * expected;
}

} // namespace complex32dynamic_stats
