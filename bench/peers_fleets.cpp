/*
 * Builds simulated fleets in stages: a layout fixes groups of twins, a configuration picks the
 * slow machines and a possible liar, and from these come the machines' true speeds and then their
 * series of runs. Speeds, gaps and noise are logarithms, added together until a run's figures are
 * written. Machines are matched by position in group order throughout, with the liar last. The
 * caller's generator passes by reference through the drawing of machines and of series, so the
 * order of draws decides the fleet.
 */
#include "peers_fleets.hpp"

#include <cmath>
#include <cstdio>

namespace peers_bench {

namespace {

using complex32dynamic_stats::RunFigures;
using complex32dynamic_stats::Series;
using complex32dynamic_stats::SeriesContext;

// Each test counts 32768 iterations; its rate is in millions a second.
constexpr double iterations = 32768;

// Model speeds of a fleet scatter over half to twice this machine's, drawn
// once for each layout, so that every fleet of a layout has the same
// models.
std::vector<GroupModel> fleet_groups(const std::string &name,
                                     std::size_t groups, std::size_t size) {
  Random random(seed_of(name, 0));
  std::vector<GroupModel> models;
  for (std::size_t g = 0; g < groups; ++g) {
    char cpu[64];
    std::snprintf(cpu, sizeof cpu, "Fleet Processor %05zu", g);
    // The centre is a logarithm: exp(-0.7) is about 0.50 and exp(0.7) about 2.01.
    models.push_back({cpu, 16, size, random.uniform(-0.7, 0.7)});
  }
  return models;
}

// Ten models; three of them come twice, with simultaneous multithreading on
// and off, which the tool tells apart by their counts of logical
// processors and which run a little apart.
std::vector<GroupModel> lab_groups() {
  Random random(seed_of("lab", 0));
  // These sizes add up to 41; the three second groups of 3 below bring the lab to 50 machines in
  // 13 groups.
  const std::size_t sizes[] = {5, 5, 5, 4, 4, 4, 4, 4, 3, 3};
  std::vector<GroupModel> models;
  for (std::size_t model = 0; model < 10; ++model) {
    char cpu[64];
    std::snprintf(cpu, sizeof cpu, "Lab Processor Model %zu", model + 1);
    const double centre = random.uniform(-0.7, 0.7);
    // Cycles through 8, 16 and 32, so the halved twins of the first three models get 4, 8 and 16
    // under the same processor name.
    const unsigned processors = 8u << (model % 3);
    models.push_back({cpu, processors, sizes[model], centre});
    if (model < 3)
      models.push_back({cpu, processors / 2, 3, centre + 0.02});
  }
  return models;
}

std::string machine_name(std::size_t index) {
  char name[32];
  std::snprintf(name, sizeof name, "m%05zu", index);
  return name;
}

Series empty_series(const GroupModel &group, const std::string &name,
                    std::size_t runs) {
  Series series;
  series.name = name + ".json";
  SeriesContext &context = series.context.emplace();
  context.machine.cpu = group.cpu;
  context.machine.logical_processors = group.logical_processors;
  context.machine.os = "Linux";
  context.machine.host_name = name;
  context.program_sha256 = std::string(64, 'a');
  context.date = "2027-01-03T12:00:00Z";
  context.runs_requested = runs;
  context.warmup = 1;
  series.runs.resize(runs);
  return series;
}

// Speed and noise add inside the exponential, so 0.02 and -0.02 cancel out. Time follows from
// rate, which keeps the two consistent: 6 million a second gives 32768 / 6e6, about 0.00546 s.
void set_figures(RunFigures &figures, double speed, const TestValues &noise) {
  for (std::size_t test = 0; test < tests; ++test) {
    const double rate = test_rates[test] * std::exp(speed + noise[test]);
    figures[test] = {iterations / (rate * 1e6), rate};
  }
}

} // namespace

// Leaves out the liar, which belongs to the configuration and not to the layout.
std::size_t machine_count(const Layout &layout) {
  std::size_t count = 0;
  for (const GroupModel &group : layout.groups)
    count += group.machines;
  return count;
}

std::vector<Layout> all_layouts() {
  std::vector<Layout> layouts;
  for (const std::size_t size :
       {std::size_t{3}, std::size_t{5}, std::size_t{12}, std::size_t{40},
        std::size_t{200}, std::size_t{1000}}) {
    // The name also seeds the group's centre, so renaming a layout changes its models.
    const std::string name = "group" + std::to_string(size);
    layouts.push_back({name, fleet_groups(name, 1, size)});
  }
  layouts.push_back({"lab", lab_groups()});
  layouts.push_back({"fleet1000", fleet_groups("fleet1000", 100, 10)});
  layouts.push_back({"fleet10000", fleet_groups("fleet10000", 1000, 10)});
  return layouts;
}

std::vector<bool> slow_machines(const Layout &layout, Slow slow) {
  std::vector<bool> slow_ones(machine_count(layout), false);
  // The position of each group's first machine: groups of 5, 3 and 5 start at 0, 5 and 8.
  std::vector<std::size_t> first;
  std::size_t at = 0;
  for (const GroupModel &group : layout.groups) {
    first.push_back(at);
    at += group.machines;
  }
  switch (slow) {
  case Slow::none:
    break;
  case Slow::one:
    slow_ones[0] = true;
    break;
  case Slow::two:
    slow_ones[0] = slow_ones[1] = true;
    break;
  case Slow::tenth: {
    // Rounds to the nearest whole machine, halves up: 50 machines give 5, 12 give 1 and 3 give
    // none.
    std::size_t left = (slow_ones.size() + 5) / 10;
    // Each turn takes the machine of that rank from one group after another, skipping groups too
    // small to have it. The loop ends because the count to mark is no larger than the fleet.
    for (std::size_t turn = 0; left > 0; ++turn)
      for (std::size_t g = 0; g < layout.groups.size() && left > 0; ++g)
        if (turn < layout.groups[g].machines) {
          slow_ones[first[g] + turn] = true;
          --left;
        }
    break;
  }
  case Slow::third:
    // The division rounds down, so groups of 3, 4 and 5 have one slow machine, a group of 10 has
    // three, and a group under 3 has none.
    for (std::size_t g = 0; g < layout.groups.size(); ++g)
      for (std::size_t k = 0; k < layout.groups[g].machines / 3; ++k)
        slow_ones[first[g] + k] = true;
    break;
  }
  return slow_ones;
}

bool fits(const Layout &layout, Slow slow) {
  std::size_t count = 0;
  for (const bool one : slow_machines(layout, slow))
    count += one ? 1u : 0u;
  switch (slow) {
  case Slow::none:
  case Slow::one:
    return true;
  case Slow::two:
    // Two slow of five leave three healthy; of four, they would leave only half.
    return layout.groups.front().machines >= 5;
  case Slow::tenth:
  case Slow::third:
    // One or two slow machines would repeat the smaller kinds: a tenth of 12 is 1 and is refused,
    // a tenth of 40 is 4 and is kept.
    return count > 2;
  }
  return false;
}

std::vector<MachineTruth> draw_machines(const Layout &layout,
                                        const Configuration &configuration,
                                        std::size_t profiles, Random &random) {
  const std::vector<bool> slow = slow_machines(layout, configuration.slow);
  std::vector<MachineTruth> machines;
  // One place more than the layout's machines, for the liar.
  machines.reserve(slow.size() + 1);
  for (std::size_t g = 0; g < layout.groups.size(); ++g)
    for (std::size_t k = 0; k < layout.groups[g].machines; ++k) {
      MachineTruth machine;
      machine.group = g;
      machine.speed =
          layout.groups[g].centre + configuration.spread * random.normal();
      machine.profile = random.below(profiles);
      // The size is the index of the machine being built, so this must be read before it is
      // appended.
      machine.slow = slow[machines.size()];
      if (machine.slow)
        machine.speed += std::log1p(-configuration.slowdown);
      machines.push_back(machine);
    }
  // The liar takes no draw here, so its presence leaves the other machines unchanged for the same
  // generator state. Its group stays at the default 0, the one whose centre it uses.
  if (configuration.liar > 0) {
    MachineTruth liar;
    liar.speed = layout.groups.front().centre + std::log(configuration.liar);
    liar.liar = true;
    machines.push_back(liar);
  }
  return machines;
}

std::vector<Series> fleet_series(const Layout &layout,
                                 const Configuration &configuration,
                                 const std::vector<MachineTruth> &machines,
                                 const std::vector<NoiseProfile> &family,
                                 Random &random) {
  std::vector<Series> series;
  series.reserve(machines.size());
  for (std::size_t m = 0; m < machines.size(); ++m) {
    const MachineTruth &machine = machines[m];
    const GroupModel &group = layout.groups[machine.group];
    const std::size_t runs = machine.liar ? liar_runs : configuration.runs;
    series.push_back(empty_series(
        group, machine.liar ? std::string("liar") : machine_name(m), runs));
    if (machine.liar) {
      for (RunFigures &figures : series.back().runs) {
        // Braces evaluate their elements left to right, so the draws go to the tests in a fixed
        // order.
        const TestValues noise = {0.01 * random.normal(),
                                  0.01 * random.normal(),
                                  0.01 * random.normal()};
        set_figures(figures, machine.speed, noise);
      }
      continue;
    }
    const NoiseProfile &profile = family[machine.profile];
    // A fresh state for each machine keeps drift from passing between series. Within one, the runs
    // must be drawn in order, as each draw updates the state for the next.
    NoiseState state = start_series(profile, random);
    for (RunFigures &figures : series.back().runs)
      set_figures(figures, machine.speed, draw_run(profile, state, random));
  }
  return series;
}

std::string slow_text(const Configuration &configuration) {
  // Indexed by the value of Slow, so the words must keep the enumerators' order.
  const char *kinds[] = {"none", "one", "two", "a tenth", "a third"};
  std::string text = kinds[static_cast<std::size_t>(configuration.slow)];
  if (configuration.slow != Slow::none) {
    char by[32];
    std::snprintf(by, sizeof by, " by %.0f %%", 100 * configuration.slowdown);
    text += by;
  }
  return text;
}

std::string liar_text(const Configuration &configuration) {
  if (configuration.liar <= 0)
    return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.1fx", configuration.liar);
  return text;
}

// Changing the format, or the order of Slow, changes the seeds and so the fleets. Values that
// round to the same decimals give the same text: spreads of 0.01 and 0.01001 both print as 0.0100.
std::string seed_text(const Layout &layout,
                      const Configuration &configuration) {
  char text[160];
  std::snprintf(text, sizeof text,
                "%s runs %zu spread %.4f slow %d by %.4f "
                "liar %.3f",
                layout.name.c_str(), configuration.runs, configuration.spread,
                static_cast<int>(configuration.slow), configuration.slowdown,
                configuration.liar);
  return text;
}

} // namespace peers_bench
