#pragma once

// The noise of one machine's runs, as real series of this benchmark show
// it, for the peers' simulation: each machine draws a profile from a family
// whose ranges come from real series, and each run of a profile draws the
// three tests' deviations from the machine's speed, in logarithms.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace peers_bench {

inline constexpr std::size_t tests = 3;
using TestValues = std::array<double, tests>;

// SplitMix64 with uniform and normal draws: small and fully defined, so
// that a seed gives the same fleets on every machine and thread count.
class Random {
public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    state_ += 0x9e3779b97f4a7c15;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
  }
  // In [0, 1).
  double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
  double uniform(double low, double high) {
    return low + (high - low) * uniform();
  }
  // Evenly spread over the logarithms between low and high.
  double log_uniform(double low, double high);
  std::size_t below(std::size_t count) {
    return static_cast<std::size_t>(uniform() * static_cast<double>(count));
  }
  // Standard normal, by Marsaglia's polar method, which gives two a time.
  double normal();

private:
  std::uint64_t state_;
  double spare_ = 0;
  bool has_spare_ = false;
};

// A seed from a text, such as a configuration's name, and an index, such
// as a fleet's: the same fleet whatever else is drawn beside it.
std::uint64_t seed_of(std::string_view text, std::uint64_t index);

struct NoiseProfile {
  // The main mode of each test: a normal with one spread below its centre
  // and another above, since slow runs stray further than fast ones.
  TestValues below_sd{};
  TestValues above_sd{};
  // The lower triangle of the Cholesky factor of the main modes'
  // correlation within a run.
  std::array<TestValues, tests> cholesky{};
  // A second, slower mode of each test: the share of runs in it, how far
  // below the main mode its centre lies and its spread.
  TestValues mode_share{};
  TestValues mode_gap{};
  TestValues mode_sd{};
  // A slow state that takes all three tests of a run together.
  double state_share = 0;
  double state_gap = 0;
  // A level that wanders from run to run, shared by the three tests:
  // another program's load that comes and goes. Its correlation from one
  // run to the next and its spread.
  double drift_coefficient = 0;
  double drift_sd = 0;
  // Runs far slower than the others (the process was set aside), each
  // test alone: the chance per test and run.
  double outlier_rate = 0;
  // Subtracted from every draw, so that the median of each test's
  // logarithm is 0: the machine's speed is the median rate of its runs.
  TestValues centre{};
  // What the profile was drawn with, to show the family.
  double base_mad = 0;
  TestValues correlation{};
};

// The wandering level, carried from one run of a series to the next.
struct NoiseState {
  double drift = 0;
};

NoiseProfile draw_profile(Random &random);

// The drift at the start of a series: drawn from its steady spread.
NoiseState start_series(const NoiseProfile &profile, Random &random);

// One run's deviations of the three tests' log rates from the machine's
// speed.
TestValues draw_run(const NoiseProfile &profile, NoiseState &state,
                    Random &random);

// Sets profile.centre from draws runs, so that each test's deviations have
// a median of 0.
void centre_profile(NoiseProfile &profile, std::size_t draws,
                    std::uint64_t seed);

// The middle value; for an even count the mean of the middle two, as the
// statistics tool takes a median. Reorders values.
double median_of(std::vector<double> &values);

// How the logarithm of a machine's overall figure (the geometric mean of
// the three tests' median rates) strays from its speed over series of runs
// runs: its mean and standard deviation over replicates series.
struct FigureSpread {
  double mean = 0;
  double sd = 0;
};
FigureSpread overall_spread(const NoiseProfile &profile, std::size_t runs,
                            std::size_t replicates, std::uint64_t seed);

// The log of the overall figure of one series of runs runs at log speed
// speed, from the rates it would hold; rates is scratch space.
double overall_figure(const NoiseProfile &profile, double speed,
                      std::size_t runs, Random &random,
                      std::array<std::vector<double>, tests> &rates);

// Each test's rate, in millions of iterations a second, on the machine the
// profiles come from at its median: the fleets' machines are that fast
// times their speed.
inline constexpr TestValues test_rates = {12.1, 23.5, 85.0};

} // namespace peers_bench
