#include "peers_noise.hpp"

#include <algorithm>
#include <cmath>

namespace peers_bench {

// The ranges below come from 12 real series of 100 runs on one machine:
// Debian GNU/Linux 12, glibc 2.36, x86_64, AMD EPYC, 15 logical processors,
// KVM, no frequency governor; 2027-01-03 from 13:26 to 13:32 UTC, within
// six minutes; the program of commit 9533593, Release. Each series:
//   build/sim/complex32dynamic-stats run --runs 100 --output N.json [--cpu K]
// while other people's builds ran (load average 1.2 to 5.4), some beside a
// load of our own on other processors: L, busy loops (sh -c 'while :; do :;
// done' under taskset -c); C, memory copies (dd if=/dev/zero of=/dev/null
// bs=32M). In logarithms of the rate, per test: the main mode's spread,
// 1.4826 times the median absolute deviation of the runs within 3.5 % below
// the median (for the integer test, all but the runs 4 spreads or 3.5 %
// below); the share of runs in a slower second mode and its gap in %; the
// integer test's correlation from one run to the next; the runs more than
// 15 % slower than their median, of 300; and the correlations of the three
// main modes within a run.
//
//   # pin load   spread % of main mode  float mode   letter mode  lag-1  >15 %
//                 int   flt   dna     share  gap   share  gap
//   1   - -       0.89  1.34  0.18       2 %   -     19 %  -7.5  -0.02   0
//   2   3 -       1.02  1.84  0.27       1 %   -     17 %  -7.2  -0.00   0
//   3  11 -       1.18  1.20  1.15       9 %  -5.1    7 %  -6.1  +0.10   3
//   4   - -       1.17  1.67  0.20       3 %  -7.9   18 %  -8.3  -0.04   1
//   5   3 L13     1.34  1.16  0.37       9 %  -4.8   18 %  -6.6  +0.18   0
//   6   - L13     1.97  1.60  0.61      24 %  -6.3   35 %  -6.2  +0.74   2
//   7   3 C7 L3   1.91  0.89  1.09      13 %  -5.8   21 % -10.2  +0.10   2
//   8   - C7 L3   1.51  1.90  0.76      13 %  -5.1   19 %  -8.3  +0.20   0
//   9   7 -       1.34  0.39  0.29      17 %  -4.6   10 %  -9.1  -0.14   1
//  10   7 L7 C7   2.06  2.07  1.27      12 %  -4.9   12 %  -7.7  +0.46   2
//  12   - C14     2.37  1.58  1.09       8 %  -6.2   10 %  -8.8  +0.36   2
//  13   - -       1.13  0.83  0.20      10 %  -5.3   16 %  -7.5  +0.09   0
//
//   # r(i,f) r(i,d) r(f,d)    # r(i,f) r(i,d) r(f,d)    # r(i,f) r(i,d) r(f,d)
//   1  -0.64  +0.12  +0.01    5  -0.29  +0.33  +0.08    9  -0.17  -0.05  +0.05
//   2  -0.41  +0.31  +0.14    6  +0.03  +0.11  +0.38   10  -0.01  +0.38  +0.49
//   3  -0.26  +0.25  +0.13    7  -0.32  -0.13  +0.11   12  -0.18  +0.02  -0.25
//   4  -0.42  -0.04  -0.00    8  -0.17  -0.04  +0.30   13  -0.40  -0.07  +0.03
//
// Series 11 is left out: pinned to a processor that a busy loop also held,
// over a third of its runs went at half the speed of the others or less.
// That machine is slow, not noisy, and a rule ought to name it.
//
// The slower modes come in every series, in the float and letter tests
// alone and in different runs when the machine is idle; under load they
// come in the same runs (21 runs against 8 by chance in series 6), which
// the slow state below stands for, and the level wanders (the drift). The
// main modes lean to the slow side: lean is how much further the 10th
// percentile lies below the median than the 90th above it. What the family
// draws for each machine, beside what the series show:
//
//   integer main spread (base)   log-uniform 0.6-4.5 %     0.89-2.37 %
//   float, letter spread / base  0.3-1.8, 0.15-1.0         0.29-1.5, 0.15-0.97
//   lean: int, float, letter     0.9-1.6, 1.2-2.5, 1-3    0.7-2.3, 1.1-9, 1-7 *
//   float mode: share, gap       0-25 %, 4.5-8 %           1-24 %, 4.6-7.9 %
//   letter mode: share, gap      5-35 %, 6-10.5 %          6-35 %, 6.1-10.2 %
//   the modes' spread / gap      0.2-0.45, 0.2-0.7         0.15-0.5, 0.2-0.85
//   r(i,f)                       -0.65 to 0.05             -0.64 to 0.03
//   r(i,d)                       -0.15 to 0.4              -0.13 to 0.38
//   r(f,d)                       -0.25 to 0.5              -0.25 to 0.49
//   drift, on a fifth of them    lag 0.4-0.9,             3 of 12 series: lag-1
//                                0.5-1.2 x base            0.36-0.74, 0.55-1.15
//   slow state, another fifth    5-30 % of runs, 2-6 %     series 6
//   outliers, each test alone    0-0.6 % of runs, 14-92 %  0-3 in 300, to 92 %
//
// * The largest leans measured are the second modes' edges within 3.5 % of
// the median, which the family draws apart. The base reaches 4.5 %, beyond
// this machine's 2.4 %, for machines noisier than this one.

namespace {

constexpr std::size_t float_test = 1;
constexpr std::size_t letter_test = 2;

// The spread of each test's main mode over the integer test's.
constexpr TestValues least_spread_factor = {1.0, 0.3, 0.15};
constexpr TestValues most_spread_factor = {1.0, 1.8, 1.0};
// How much further below its centre a main mode reaches than above.
constexpr TestValues least_lean = {0.9, 1.2, 1.0};
constexpr TestValues most_lean = {1.6, 2.5, 3.0};

// The three correlations of a run's main modes, integer and float, integer
// and letter, float and letter: a positive definite matrix, with a little
// room, so that its Cholesky factor is well defined.
TestValues draw_correlation(Random &random) {
  for (;;) {
    const TestValues r = {random.uniform(-0.65, 0.05),
                          random.uniform(-0.15, 0.4),
                          random.uniform(-0.25, 0.5)};
    const double determinant =
        1 - r[0] * r[0] - r[1] * r[1] - r[2] * r[2] + 2 * r[0] * r[1] * r[2];
    if (determinant > 0.05)
      return r;
  }
}

std::array<TestValues, tests> cholesky_of(const TestValues &r) {
  std::array<TestValues, tests> factor{};
  factor[0][0] = 1;
  factor[1][0] = r[0];
  factor[1][1] = std::sqrt(1 - r[0] * r[0]);
  factor[2][0] = r[1];
  factor[2][1] = (r[2] - r[0] * r[1]) / factor[1][1];
  factor[2][2] =
      std::sqrt(1 - factor[2][0] * factor[2][0] - factor[2][1] * factor[2][1]);
  return factor;
}

} // namespace

double Random::log_uniform(double low, double high) {
  return std::exp(uniform(std::log(low), std::log(high)));
}

double Random::normal() {
  if (has_spare_) {
    has_spare_ = false;
    return spare_;
  }
  for (;;) {
    const double u = 2 * uniform() - 1;
    const double v = 2 * uniform() - 1;
    const double s = u * u + v * v;
    if (s > 0 && s < 1) {
      const double factor = std::sqrt(-2 * std::log(s) / s);
      spare_ = v * factor;
      has_spare_ = true;
      return u * factor;
    }
  }
}

std::uint64_t seed_of(std::string_view text, std::uint64_t index) {
  std::uint64_t hash = 0xcbf29ce484222325;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3;
  }
  Random mixer(hash ^ (index * 0xd1b54a32d192ed03));
  return mixer.next();
}

NoiseProfile draw_profile(Random &random) {
  NoiseProfile profile;
  profile.base_mad = random.log_uniform(0.006, 0.045);
  for (std::size_t test = 0; test < tests; ++test) {
    const double sd =
        profile.base_mad *
        random.uniform(least_spread_factor[test], most_spread_factor[test]);
    const double lean = random.uniform(least_lean[test], most_lean[test]);
    // The mean of the two spreads is the test's spread.
    profile.below_sd[test] = sd * 2 * lean / (1 + lean);
    profile.above_sd[test] = sd * 2 / (1 + lean);
  }
  profile.correlation = draw_correlation(random);
  profile.cholesky = cholesky_of(profile.correlation);
  profile.mode_share[float_test] = random.uniform(0, 0.25);
  profile.mode_gap[float_test] = random.uniform(0.045, 0.08);
  profile.mode_sd[float_test] =
      profile.mode_gap[float_test] * random.uniform(0.2, 0.45);
  profile.mode_share[letter_test] = random.uniform(0.05, 0.35);
  profile.mode_gap[letter_test] = random.uniform(0.06, 0.105);
  profile.mode_sd[letter_test] =
      profile.mode_gap[letter_test] * random.uniform(0.2, 0.7);
  // A fifth of the machines share their processor with other work now and
  // then, which slows the three tests of a run together; another fifth
  // under a load that comes and goes.
  if (random.uniform() < 0.2) {
    profile.state_share = random.uniform(0.05, 0.3);
    profile.state_gap = random.uniform(0.02, 0.06);
  }
  if (random.uniform() < 0.2) {
    profile.drift_coefficient = random.uniform(0.4, 0.9);
    profile.drift_sd = profile.base_mad * random.uniform(0.5, 1.2);
  }
  profile.outlier_rate = random.uniform(0, 0.006);
  return profile;
}

NoiseState start_series(const NoiseProfile &profile, Random &random) {
  return {profile.drift_sd > 0 ? profile.drift_sd * random.normal() : 0};
}

TestValues draw_run(const NoiseProfile &profile, NoiseState &state,
                    Random &random) {
  const TestValues z = {random.normal(), random.normal(), random.normal()};
  double shared = 0;
  if (profile.drift_sd > 0) {
    const double a = profile.drift_coefficient;
    state.drift = a * state.drift +
                  std::sqrt(1 - a * a) * profile.drift_sd * random.normal();
    shared += state.drift;
  }
  if (profile.state_share > 0 && random.uniform() < profile.state_share)
    shared -= profile.state_gap;
  TestValues run{};
  for (std::size_t test = 0; test < tests; ++test) {
    double main = 0;
    for (std::size_t k = 0; k <= test; ++k)
      main += profile.cholesky[test][k] * z[k];
    double value = main < 0 ? main * profile.below_sd[test]
                            : main * profile.above_sd[test];
    if (profile.mode_share[test] > 0 &&
        random.uniform() < profile.mode_share[test])
      value -= profile.mode_gap[test] + profile.mode_sd[test] * random.normal();
    if (random.uniform() < profile.outlier_rate)
      value -= random.log_uniform(0.15, 2.5);
    run[test] = value + shared - profile.centre[test];
  }
  return run;
}

double median_of(std::vector<double> &values) {
  const std::size_t n = values.size();
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(n / 2);
  std::nth_element(values.begin(), middle, values.end());
  const double high = *middle;
  if (n % 2 == 1)
    return high;
  const double low = *std::max_element(values.begin(), middle);
  return (low + high) / 2;
}

void centre_profile(NoiseProfile &profile, std::size_t draws,
                    std::uint64_t seed) {
  profile.centre = {};
  Random random(seed);
  std::array<std::vector<double>, tests> values;
  for (std::vector<double> &one : values)
    one.reserve(draws);
  // Series of a hundred runs, each started afresh, so that the drift is
  // drawn from its steady spread.
  NoiseState state = start_series(profile, random);
  for (std::size_t k = 0; k < draws; ++k) {
    if (k % 100 == 0)
      state = start_series(profile, random);
    const TestValues run = draw_run(profile, state, random);
    for (std::size_t test = 0; test < tests; ++test)
      values[test].push_back(run[test]);
  }
  for (std::size_t test = 0; test < tests; ++test)
    profile.centre[test] = median_of(values[test]);
}

double overall_figure(const NoiseProfile &profile, double speed,
                      std::size_t runs, Random &random,
                      std::array<std::vector<double>, tests> &rates) {
  NoiseState state = start_series(profile, random);
  for (std::vector<double> &one : rates)
    one.resize(runs);
  for (std::size_t k = 0; k < runs; ++k) {
    const TestValues run = draw_run(profile, state, random);
    for (std::size_t test = 0; test < tests; ++test)
      rates[test][k] = test_rates[test] * std::exp(speed + run[test]);
  }
  double sum = 0;
  for (std::size_t test = 0; test < tests; ++test)
    sum += std::log(median_of(rates[test]) / test_rates[test]);
  return sum / static_cast<double>(tests);
}

FigureSpread overall_spread(const NoiseProfile &profile, std::size_t runs,
                            std::size_t replicates, std::uint64_t seed) {
  Random random(seed);
  std::array<std::vector<double>, tests> rates;
  double sum = 0;
  double squares = 0;
  for (std::size_t k = 0; k < replicates; ++k) {
    const double figure = overall_figure(profile, 0, runs, random, rates);
    sum += figure;
    squares += figure * figure;
  }
  const double count = static_cast<double>(replicates);
  const double mean = sum / count;
  return {mean, std::sqrt(std::max(0.0, squares / count - mean * mean) * count /
                          (count - 1))};
}

} // namespace peers_bench
