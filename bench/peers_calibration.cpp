// How far a healthy machine strays from its peers, against what the peers'
// rule allows: for each number of peers, normal twins are drawn again and
// again, and each line counts how often the machine's distance from its
// peers' median, over their spread as the rule measures it, passes the
// point of Student's t that the rule takes for that many peers, at chances
// from 1 % to 1e-5. A count over the chance above 1 would be a rule that
// names healthy machines more often than it says. Not a timed benchmark.
// Usage: peers_calibration [DRAWS [PEERS...]]  (20,000,000 draws; 2 to 39
// peers)

#include "analyse/bootstrap.hpp"
#include "analyse/distributions.hpp"
#include "analyse/peers.hpp"
#include "analyse/statistics.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace {

using namespace complex32dynamic_stats;

struct Normal {
  SplitMix64 generator;
  double uniform() {
    return (static_cast<double>(generator.next() >> 11) + 0.5) * 0x1p-53;
  }
  double next() {
    return std::sqrt(-2 * std::log(uniform())) *
           std::cos(2 * std::numbers::pi * uniform());
  }
};

double median_of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return median_of_sorted(values);
}

void calibrate(std::size_t peers, std::size_t draws) {
  constexpr std::array<double, 4> chances = {1e-2, 1e-3, 1e-4, 1e-5};
  const double degrees = peer_degrees_of_freedom(peers);
  std::array<double, chances.size()> points{};
  for (std::size_t k = 0; k < chances.size(); ++k)
    points[k] = student_t_above(chances[k], degrees);
  std::array<std::size_t, chances.size()> beyond{};
  Normal normal{SplitMix64(peers)};
  std::vector<double> values(peers);
  std::vector<double> deviations(peers);
  for (std::size_t draw = 0; draw < draws; ++draw) {
    const double machine = normal.next();
    for (double &value : values)
      value = normal.next();
    const double reference = median_of(values);
    for (std::size_t k = 0; k < peers; ++k)
      deviations[k] = std::fabs(values[k] - reference);
    const double t =
        (reference - machine) / peer_spread(peers, median_of(deviations));
    for (std::size_t k = 0; k < chances.size(); ++k)
      beyond[k] += t > points[k] ? 1u : 0u;
  }
  std::printf("%5zu %7.2f", peers, degrees);
  for (std::size_t k = 0; k < chances.size(); ++k)
    std::printf(" %9.2f", static_cast<double>(beyond[k]) /
                              static_cast<double>(draws) / chances[k]);
  std::printf("\n");
}

} // namespace

int main(int argc, char **argv) {
  // Each line as soon as it is counted: a line takes a minute or more.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::size_t draws =
      argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20000000;
  std::vector<std::size_t> peers;
  for (int k = 2; k < argc; ++k)
    peers.push_back(std::strtoul(argv[k], nullptr, 10));
  if (peers.empty())
    peers = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 20, 30, 39};
  std::printf("%5s %7s %9s %9s %9s %9s\n", "peers", "df", "at 1e-2", "at 1e-3",
              "at 1e-4", "at 1e-5");
  for (const std::size_t count : peers)
    calibrate(count, draws);
  return 0;
}
