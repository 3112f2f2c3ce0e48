// How often rank names a healthy machine slower than its peers, and how
// often it names a slow one, on made-up fleets shaped like real ones: the
// machines of a group differ from each other by a per cent or so, a run is
// now and then far slower than its machine's others, some machines are slow
// and one may lie (it claims the group's processor with many runs, faster or
// slower than its peers). Not a timed benchmark: each line is a count over
// many fleets, drawn the same way every time: fleets with a false name at
// the default smallest slowdown and at none (--slower-by 0), the share of
// slow machines named, and the processor time that describing a fleet's
// machines and comparing them with their peers took, as rank does it.
// Usage: peers_simulation [FLEETS]  (200 fleets a configuration by default)

#include "analyse/bootstrap.hpp"
#include "analyse/peers.hpp"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

namespace {

constexpr double pi = 3.14159265358979323846;

// Uniform in [0, 1) and standard normal draws from the bootstrap's
// generator.
struct Draws {
  SplitMix64 generator;
  double uniform() {
    return static_cast<double>(generator.next() >> 11) / 9007199254740992.0;
  }
  double normal() {
    const double radius = std::sqrt(-2 * std::log(1 - uniform()));
    return radius * std::cos(2 * pi * uniform());
  }
};

struct Fleet {
  std::size_t machines = 3;
  std::size_t runs = 30;
  // The standard deviation of the machines' own speeds around the
  // group's: identical machines are not identical.
  double machine_spread = 0.01;
  std::size_t slow = 0;
  // How much slower a slow machine runs, as a fraction.
  double slowdown = 0;
  // A machine that claims the group's processor: its speed against the
  // group's (0 for none) and its number of runs.
  double liar_speed = 0;
  std::size_t liar_runs = 0;
};

// A run's spread as real series show it: about a per cent around its
// machine, a second mode 1.5 % slower that a third of the runs fall in,
// and one run in twenty slower by 5 to 20 %.
double run_factor(Draws &draws) {
  double factor = std::exp(0.01 * draws.normal());
  if (draws.uniform() < 0.3)
    factor /= 1.015;
  if (draws.uniform() < 0.05)
    factor /= 1.05 + 0.15 * draws.uniform();
  return factor;
}

Series machine_series(const std::string &name, double speed, std::size_t runs,
                      Draws &draws) {
  Series series;
  series.name = name;
  series.name += ".json";
  SeriesContext &context = series.context.emplace();
  context.machine.cpu = "Example Processor 9000";
  context.machine.logical_processors = 16;
  context.machine.name = name;
  context.program_sha256 = std::string(64, 'a');
  series.runs.resize(runs);
  for (RunFigures &figures : series.runs)
    for (std::size_t test = 0; test < test_count; ++test) {
      // Each test takes about a millisecond and a half.
      const double rate =
          1000.0 * static_cast<double>(test + 1) * speed * run_factor(draws);
      figures[test] = {1.5e-3, rate};
    }
  return series;
}

struct Outcome {
  // Fleets in which some healthy machine (neither slow nor the liar) was
  // named, at the default smallest slowdown and at none.
  std::size_t fleets_with_a_false_name = 0;
  std::size_t fleets_with_a_false_name_at_0 = 0;
  std::size_t slow_named = 0;
  std::size_t slow_machines = 0;
  double seconds = 0;
};

Outcome simulate(const Fleet &fleet, std::size_t fleets, std::uint64_t seed) {
  Outcome outcome;
  Draws draws{SplitMix64(seed)};
  for (std::size_t round = 0; round < fleets; ++round) {
    std::vector<Series> series;
    for (std::size_t k = 0; k < fleet.machines; ++k) {
      double speed = std::exp(fleet.machine_spread * draws.normal());
      if (k < fleet.slow)
        speed *= 1 - fleet.slowdown;
      std::string name = "m";
      name += std::to_string(k);
      series.push_back(machine_series(name, speed, fleet.runs, draws));
    }
    if (fleet.liar_speed > 0)
      series.push_back(
          machine_series("liar", fleet.liar_speed, fleet.liar_runs, draws));
    // What rank does: each machine described, then compared with its
    // peers.
    const std::clock_t started = std::clock();
    std::vector<SeriesReport> reports;
    for (const Series &one : series)
      reports.push_back(describe_series(one));
    const PeerReport report =
        compare_peers(series, reports, default_smallest_slowdown);
    outcome.seconds +=
        static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC;
    bool false_name = false;
    for (const PeerComparison &named : report.slower) {
      if (named.machine < fleet.slow)
        ++outcome.slow_named;
      else if (named.machine < fleet.machines)
        false_name = true;
    }
    outcome.slow_machines += fleet.slow;
    outcome.fleets_with_a_false_name += false_name ? 1 : 0;
    for (const PeerComparison &named : compare_peers(series, reports, 0).slower)
      if (named.machine >= fleet.slow && named.machine < fleet.machines) {
        ++outcome.fleets_with_a_false_name_at_0;
        break;
      }
  }
  return outcome;
}

void print(const Fleet &fleet, const Outcome &outcome, std::size_t fleets) {
  char liar[32] = "-";
  if (fleet.liar_speed > 0)
    std::snprintf(liar, sizeof liar, "%.2fx%zu", fleet.liar_speed,
                  fleet.liar_runs);
  char power[16] = "-";
  if (outcome.slow_machines > 0)
    std::snprintf(power, sizeof power, "%zu %%",
                  100 * outcome.slow_named / outcome.slow_machines);
  const auto share = [fleets](std::size_t count) {
    return 100.0 * static_cast<double>(count) / static_cast<double>(fleets);
  };
  std::printf("%8zu %7.1f %5zu %7.0f %12s %11.1f %% %11.1f %% %8s %9.2f\n",
              fleet.machines, 100 * fleet.machine_spread, fleet.slow,
              100 * fleet.slowdown, liar,
              share(outcome.fleets_with_a_false_name),
              share(outcome.fleets_with_a_false_name_at_0), power,
              1000 * outcome.seconds / static_cast<double>(fleets));
}

} // namespace

} // namespace complex32dynamic_stats

int main(int argc, char **argv) {
  using namespace complex32dynamic_stats;
  // Each line as soon as it is counted: the larger fleets take minutes.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::size_t fleets =
      argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200;
  std::printf("%8s %7s %5s %7s %12s %13s %13s %8s %9s\n", "machines", "spread%",
              "slow", "by%", "liar", "false names", "at --sb 0", "power",
              "ms/fleet");
  std::vector<Fleet> configurations;
  for (const std::size_t machines :
       {std::size_t{3}, std::size_t{5}, std::size_t{12}, std::size_t{40},
        std::size_t{1000}}) {
    for (const double spread : {0.0, 0.005, 0.01, 0.02})
      configurations.push_back(
          {.machines = machines, .machine_spread = spread});
    for (const double slowdown : {0.03, 0.05, 0.10, 0.20})
      configurations.push_back(
          {.machines = machines, .slow = 1, .slowdown = slowdown});
    if (machines >= 5)
      configurations.push_back(
          {.machines = machines, .slow = 2, .slowdown = 0.10});
    if (machines >= 12)
      for (const double slowdown : {0.10, 0.20})
        configurations.push_back(
            {.machines = machines, .slow = machines / 3, .slowdown = slowdown});
    for (const double liar : {1.5, 1.1, 0.9})
      configurations.push_back(
          {.machines = machines, .liar_speed = liar, .liar_runs = 3000});
    configurations.push_back({.machines = machines,
                              .slow = 1,
                              .slowdown = 0.20,
                              .liar_speed = 0.7,
                              .liar_runs = 3000});
  }
  std::uint64_t seed = 1;
  for (const Fleet &fleet : configurations)
    print(fleet, simulate(fleet, fleets, seed++), fleets);
  return 0;
}
