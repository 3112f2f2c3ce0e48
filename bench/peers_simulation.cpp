// How often rank's peers' rule names a healthy machine slower than its
// twins, how often it names a slow one, and how that power compares with
// the most that a rule of the same false names could reach, on made-up
// fleets whose runs scatter as real series of this benchmark do
// (peers_noise.cpp). Not a timed benchmark: each line counts over many
// fleets, drawn the same way every time, whatever the number of threads.
//
// A machine's true speed is its model's centre times exp(spread x N(0,1)),
// a slow machine's times (1 - slowdown) as well; a liar claims the first
// group's processor with 10,000 runs at a speed of its own. Per
// configuration, on the same fleets, for --slower-by 0, 1 and 3 %: the
// share of fleets in which the rule names a healthy machine (neither slow
// nor the liar), the share of slow machines it names (power), and the
// share that two oracles name (peers_oracles.hpp): the limit. The rule is
// what compare_peers says of the series and of describe_series' reports of
// them, as rank calls it; its processor time is that of one call at the
// default --slower-by.
//
// Usage: peers_simulation [--fleets N | N] [--only WORD,...] [--threads T]
//                         [--list] [--profiles]
// N fleets a configuration (2000 by default), fewer for the largest: N
// times the square root of 200 over the machines. WORDs pick the layouts
// by name (group3 to group1000, lab, fleet1000, fleet10000) and the kinds
// of configuration: healthy, slow, liar. --list shows the configurations
// and their fleets; --profiles what the noise family's series look like,
// measured as peers_noise.cpp measures real series.

#include "peers_fleets.hpp"
#include "peers_noise.hpp"
#include "peers_oracles.hpp"

#include "analyse/analysis.hpp"
#include "analyse/peers.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace peers_bench {

namespace {

using complex32dynamic_stats::compare_peers;
using complex32dynamic_stats::describe_series;
using complex32dynamic_stats::PeerComparison;
using complex32dynamic_stats::PeerReport;
using complex32dynamic_stats::Series;
using complex32dynamic_stats::SeriesReport;

constexpr std::array<double, 3> slowdowns = {0, 0.01, 0.03};
// The tool's default, --slower-by 3.
constexpr std::size_t default_slowdown = 2;
// The oracles' limit is shown for no smallest slowdown and the default.
constexpr std::array<std::size_t, 2> oracle_slowdowns = {0, default_slowdown};
constexpr std::array<std::size_t, 3> run_counts = {10, 30, 100};
constexpr double level = 0.05;
// Profiles a machine draws its noise from; each profile's overall figure's
// spread is measured over this many series of each length.
constexpr std::size_t family_size = 512;
constexpr std::size_t spread_replicates = 4000;
constexpr std::size_t centring_draws = 200000;
// The liar's overall figure strays by about 1 % / sqrt(3 x 10,000 x 2 /
// pi) from its speed: its runs scatter by a plain 1 %.
constexpr double liar_sd = 0.01 * 1.2533 / 100 / 1.7320508;

struct Options {
  std::size_t fleets = 2000;
  std::vector<std::string> only;
  unsigned threads = 0;
  bool list = false;
  bool profiles = false;
};

double thread_seconds() {
#if defined(CLOCK_THREAD_CPUTIME_ID)
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) +
         1e-9 * static_cast<double>(now.tv_nsec);
#else
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
#endif
}

// Runs task(0) to task(count - 1), each once, on threads threads that take
// the next index in turn.
template <typename Task>
void run_tasks(std::size_t count, unsigned threads, const Task &task) {
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      for (;;) {
        const std::size_t index = next++;
        if (index >= count)
          return;
        task(index);
      }
    });
  for (std::thread &thread : pool)
    thread.join();
}

std::size_t runs_index(std::size_t runs) {
  return static_cast<std::size_t>(
      std::find(run_counts.begin(), run_counts.end(), runs) -
      run_counts.begin());
}

struct Family {
  std::vector<NoiseProfile> profiles;
  // Per profile and run count.
  std::vector<std::array<FigureSpread, run_counts.size()>> spreads;
};

Family make_family(unsigned threads) {
  Family family;
  Random random(seed_of("noise family", 0));
  for (std::size_t k = 0; k < family_size; ++k)
    family.profiles.push_back(draw_profile(random));
  family.spreads.resize(family_size);
  run_tasks(family_size, threads, [&](std::size_t k) {
    centre_profile(family.profiles[k], centring_draws,
                   seed_of("noise centre", k));
    for (std::size_t r = 0; r < run_counts.size(); ++r)
      family.spreads[k][r] =
          overall_spread(family.profiles[k], run_counts[r], spread_replicates,
                         seed_of("noise spread", k * 16 + r));
  });
  return family;
}

bool is_liar(const Configuration &configuration) {
  return configuration.liar > 0;
}

// The configurations: at 30 runs and 1 % between twins every kind of slow
// machine and slowdown; healthy fleets at every run count and spread; a
// few slow ones at other run counts and spreads; the liar alone and beside
// a slow machine.
std::vector<Configuration> make_grid(const std::vector<Layout> &layouts) {
  std::vector<Configuration> grid;
  for (std::size_t l = 0; l < layouts.size(); ++l) {
    const Layout &layout = layouts[l];
    for (const std::size_t runs : run_counts)
      for (const double spread : {0.0, 0.01, 0.02, 0.03})
        grid.push_back({l, runs, spread, Slow::none, 0, 0});
    for (const Slow slow : {Slow::one, Slow::two, Slow::tenth, Slow::third})
      if (fits(layout, slow))
        for (const double by : {0.03, 0.05, 0.10, 0.20})
          grid.push_back({l, 30, 0.01, slow, by, 0});
    for (const std::size_t runs : {std::size_t{10}, std::size_t{100}})
      for (const double by : {0.10, 0.20})
        grid.push_back({l, runs, 0.01, Slow::one, by, 0});
    for (const double spread : {0.0, 0.03})
      grid.push_back({l, 30, spread, Slow::one, 0.10, 0});
    for (const double liar : {1.5, 1.1, 0.9})
      grid.push_back({l, 30, 0.01, Slow::none, 0, liar});
    for (const double liar : {1.5, 0.9})
      grid.push_back({l, 30, 0.01, Slow::one, 0.10, liar});
  }
  return grid;
}

bool selected(const Layout &layout, const Configuration &configuration,
              const Options &options) {
  bool any_layout = false;
  bool layout_named = false;
  bool any_kind = false;
  bool kind_named = false;
  const char *kind = is_liar(configuration)             ? "liar"
                     : configuration.slow == Slow::none ? "healthy"
                                                        : "slow";
  for (const std::string &word : options.only) {
    if (word == "healthy" || word == "slow" || word == "liar") {
      any_kind = true;
      kind_named = kind_named || word == kind;
    } else {
      any_layout = true;
      layout_named = layout_named || word == layout.name;
    }
  }
  return (!any_layout || layout_named) && (!any_kind || kind_named);
}

std::size_t fleet_count(const Layout &layout, std::size_t base) {
  const double machines = static_cast<double>(machine_count(layout));
  const double factor = std::min(1.0, std::sqrt(200 / machines));
  return std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(
                                      static_cast<double>(base) * factor)));
}

Configuration healthy_of(const Configuration &configuration) {
  Configuration healthy = configuration;
  healthy.slow = Slow::none;
  healthy.slowdown = 0;
  healthy.liar = 0;
  return healthy;
}

using CalibrationKey = std::tuple<std::size_t, std::size_t, double>;

CalibrationKey key_of(const Configuration &configuration) {
  return {configuration.layout, configuration.runs, configuration.spread};
}

struct Thresholds {
  double centre = 0;
  double median = 0;
};

std::vector<double> group_centres(const Layout &layout) {
  std::vector<double> centres;
  for (const GroupModel &group : layout.groups)
    centres.push_back(group.centre);
  return centres;
}

OracleMachine oracle_machine(const MachineTruth &machine, double figure,
                             const Family &family,
                             const Configuration &configuration) {
  if (machine.liar)
    return {machine.group, figure, 0, liar_sd};
  const FigureSpread &own =
      family.spreads[machine.profile][runs_index(configuration.runs)];
  return {
      machine.group, figure, own.mean,
      std::sqrt(configuration.spread * configuration.spread + own.sd * own.sd)};
}

// Each oracle's lowest score over the healthy machines of healthy fleets
// of the configuration's shape, then the score that 5 % of fleets fall
// below.
Thresholds calibrate(const Layout &layout, const Configuration &healthy,
                     const Family &family, std::size_t fleets,
                     unsigned threads) {
  std::vector<double> lowest_centre(fleets);
  std::vector<double> lowest_median(fleets);
  const std::vector<double> centres = group_centres(layout);
  const std::string seed = "calibration " + seed_text(layout, healthy);
  run_tasks(fleets, threads, [&](std::size_t f) {
    Random random(seed_of(seed, f));
    const std::vector<MachineTruth> machines =
        draw_machines(layout, healthy, family.profiles.size(), random);
    std::vector<OracleMachine> inputs;
    std::array<std::vector<double>, tests> rates;
    for (const MachineTruth &machine : machines)
      inputs.push_back(oracle_machine(
          machine,
          overall_figure(family.profiles[machine.profile], machine.speed,
                         healthy.runs, random, rates),
          family, healthy));
    const OracleScores scores =
        oracle_scores(inputs, centres, layout.groups.size());
    lowest_centre[f] = *std::min_element(scores.centre_score.begin(),
                                         scores.centre_score.end());
    lowest_median[f] = *std::min_element(scores.median_score.begin(),
                                         scores.median_score.end());
  });
  return {threshold_of(lowest_centre, level),
          threshold_of(lowest_median, level)};
}

// What one fleet gave, per smallest slowdown.
struct FleetOutcome {
  std::array<bool, slowdowns.size()> false_name{};
  std::array<std::size_t, slowdowns.size()> slow_named{};
  std::array<bool, slowdowns.size()> liar_named{};
  // The centre oracle's, then the median oracle's.
  std::array<std::array<bool, slowdowns.size()>, 2> oracle_false{};
  std::array<std::array<std::size_t, slowdowns.size()>, 2> oracle_slow{};
  std::size_t slow = 0;
  // A machine named at a larger smallest slowdown but not at a smaller.
  bool not_nested = false;
  // A machine named whose figure lies above its group's true centre.
  bool named_above_centre = false;
  // The rule found other groups than the layout's.
  bool other_groups = false;
  double seconds = 0;
};

FleetOutcome simulate_fleet(const Layout &layout,
                            const Configuration &configuration,
                            const Family &family, const Thresholds &thresholds,
                            std::size_t index) {
  Random random(seed_of(seed_text(layout, configuration), index));
  const std::vector<MachineTruth> machines =
      draw_machines(layout, configuration, family.profiles.size(), random);
  const std::vector<Series> series =
      fleet_series(layout, configuration, machines, family.profiles, random);
  std::vector<SeriesReport> reports;
  reports.reserve(series.size());
  for (const Series &one : series)
    reports.push_back(describe_series(one));

  FleetOutcome outcome;
  const std::vector<double> centres = group_centres(layout);
  std::vector<OracleMachine> inputs;
  for (std::size_t m = 0; m < machines.size(); ++m) {
    double sum = 0;
    for (std::size_t test = 0; test < tests; ++test)
      sum += std::log(reports[m].tests[test].median / test_rates[test]);
    inputs.push_back(oracle_machine(
        machines[m], sum / static_cast<double>(tests), family, configuration));
    outcome.slow += machines[m].slow ? 1u : 0u;
  }

  std::vector<std::size_t> named_before;
  for (std::size_t s = 0; s < slowdowns.size(); ++s) {
    const double started = thread_seconds();
    const PeerReport report = compare_peers(series, reports, slowdowns[s]);
    if (s == default_slowdown)
      outcome.seconds = thread_seconds() - started;
    outcome.other_groups =
        outcome.other_groups || report.groups.size() != layout.groups.size();
    std::vector<std::size_t> named;
    for (const PeerComparison &comparison : report.slower) {
      const std::size_t m = comparison.machine;
      named.push_back(m);
      const MachineTruth &machine = machines[m];
      if (machine.liar)
        outcome.liar_named[s] = true;
      else if (machine.slow)
        ++outcome.slow_named[s];
      else
        outcome.false_name[s] = true;
      if (inputs[m].figure > centres[machine.group])
        outcome.named_above_centre = true;
    }
    std::sort(named.begin(), named.end());
    if (s > 0 && !std::includes(named_before.begin(), named_before.end(),
                                named.begin(), named.end()))
      outcome.not_nested = true;
    named_before = named;
  }

  const OracleScores scores =
      oracle_scores(inputs, centres, layout.groups.size());
  for (std::size_t m = 0; m < machines.size(); ++m) {
    if (machines[m].liar)
      continue;
    const std::array<double, 2> score = {scores.centre_score[m],
                                         scores.median_score[m]};
    const std::array<double, 2> log_ratio = {scores.centre_log_ratio[m],
                                             scores.median_log_ratio[m]};
    const std::array<double, 2> threshold = {thresholds.centre,
                                             thresholds.median};
    for (std::size_t o = 0; o < 2; ++o)
      for (std::size_t s = 0; s < slowdowns.size(); ++s) {
        if (score[o] >= threshold[o] ||
            log_ratio[o] > std::log1p(-slowdowns[s]))
          continue;
        if (machines[m].slow)
          ++outcome.oracle_slow[o][s];
        else
          outcome.oracle_false[o][s] = true;
      }
  }
  return outcome;
}

std::string percent(double share) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", 100 * share);
  return text;
}

std::string quotient(double power, double limit) {
  if (limit <= 0)
    return "-";
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", power / limit);
  return text;
}

void print_header(const Options &options) {
  std::printf("Fleets a configuration: %zu, fewer for the largest layouts "
              "(the fleets column). Shares in %%; the smallest slowdowns "
              "(--slower-by) 0/1/3 %%. C: the oracle that knows each "
              "group's centre; M: the one that takes the median of the "
              "peers. Notes count fleets.\n\n",
              options.fleets);
  std::printf("| layout | runs | spread | slow | liar | fleets | false "
              "names 0/1/3 | power 0/1/3 | C limit 0/3 | M limit 0/3 | "
              "power/C 0/3 | power/M 0/3 | C/M false 0 | ms | notes |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
              "\n");
}

void print_line(const Layout &layout, const Configuration &configuration,
                const std::vector<FleetOutcome> &outcomes) {
  const double fleets = static_cast<double>(outcomes.size());
  std::array<double, slowdowns.size()> false_share{};
  std::array<double, slowdowns.size()> slow_named{};
  std::array<std::size_t, slowdowns.size()> liar_named{};
  std::array<std::array<double, slowdowns.size()>, 2> oracle_false{};
  std::array<std::array<double, slowdowns.size()>, 2> oracle_slow{};
  double slow = 0;
  double seconds = 0;
  std::size_t not_nested = 0;
  std::size_t above_centre = 0;
  std::size_t other_groups = 0;
  for (const FleetOutcome &outcome : outcomes) {
    for (std::size_t s = 0; s < slowdowns.size(); ++s) {
      false_share[s] += outcome.false_name[s] ? 1 / fleets : 0;
      slow_named[s] += static_cast<double>(outcome.slow_named[s]);
      liar_named[s] += outcome.liar_named[s] ? 1u : 0u;
      for (std::size_t o = 0; o < 2; ++o) {
        oracle_false[o][s] += outcome.oracle_false[o][s] ? 1 / fleets : 0;
        oracle_slow[o][s] += static_cast<double>(outcome.oracle_slow[o][s]);
      }
    }
    slow += static_cast<double>(outcome.slow);
    seconds += outcome.seconds;
    not_nested += outcome.not_nested ? 1u : 0u;
    above_centre += outcome.named_above_centre ? 1u : 0u;
    other_groups += outcome.other_groups ? 1u : 0u;
  }
  const auto joined = [](const std::vector<std::string> &parts) {
    std::string text;
    for (const std::string &part : parts)
      text += (text.empty() ? "" : "/") + part;
    return text;
  };
  std::string power = "-";
  std::array<std::string, 2> limit = {"-", "-"};
  std::array<std::string, 2> ratio = {"-", "-"};
  if (slow > 0) {
    power =
        joined({percent(slow_named[0] / slow), percent(slow_named[1] / slow),
                percent(slow_named[2] / slow)});
    for (std::size_t o = 0; o < 2; ++o) {
      std::vector<std::string> limits;
      std::vector<std::string> ratios;
      for (const std::size_t s : oracle_slowdowns) {
        limits.push_back(percent(oracle_slow[o][s] / slow));
        ratios.push_back(quotient(slow_named[s], oracle_slow[o][s]));
      }
      limit[o] = joined(limits);
      ratio[o] = joined(ratios);
    }
  }
  std::string notes;
  const auto note = [&notes](std::size_t count, const std::string &what) {
    if (count == 0)
      return;
    notes +=
        (notes.empty() ? "" : "; ") + what + " in " + std::to_string(count);
  };
  if (liar_named[0] + liar_named[1] + liar_named[2] > 0)
    notes += "liar named in " + std::to_string(liar_named[0]) + "/" +
             std::to_string(liar_named[1]) + "/" +
             std::to_string(liar_named[2]);
  note(not_nested, "a name at a larger slowdown only");
  note(above_centre, "a machine above its centre named");
  note(other_groups, "other groups than the layout's");
  char spread[16];
  std::snprintf(spread, sizeof spread, "%.0f %%", 100 * configuration.spread);
  std::printf("| %s | %zu | %s | %s | %s | %zu | %s | %s | %s | %s | %s | %s | "
              "%s | %.2f | %s |\n",
              layout.name.c_str(), configuration.runs, spread,
              slow_text(configuration).c_str(),
              liar_text(configuration).c_str(), outcomes.size(),
              joined({percent(false_share[0]), percent(false_share[1]),
                      percent(false_share[2])})
                  .c_str(),
              power.c_str(), limit[0].c_str(), limit[1].c_str(),
              ratio[0].c_str(), ratio[1].c_str(),
              joined({percent(oracle_false[0][0]), percent(oracle_false[1][0])})
                  .c_str(),
              1000 * seconds / fleets, notes.empty() ? "" : notes.c_str());
}

// Quantiles over the family of what table of peers_noise.cpp measured of
// real series, each from one series of 100 runs of each profile, and of the
// spread of each profile's overall figure.
void print_profiles(const Family &family) {
  constexpr std::size_t columns = 12;
  const char *names[columns] = {"MAD int %",
                                "MAD flt %",
                                "MAD dna %",
                                "mode flt %",
                                "mode dna %",
                                "r(i,f)",
                                "r(i,d)",
                                "r(f,d)",
                                "lag1 int",
                                ">15 % of 300",
                                "sd overall 10 runs %",
                                "sd 100 runs %"};
  std::array<std::vector<double>, columns> values;
  const auto mad = [](std::vector<double> v) {
    const double m = median_of(v);
    for (double &x : v)
      x = std::fabs(x - m);
    return 1.4826 * median_of(v);
  };
  const auto correlation = [](const std::vector<double> &a,
                              const std::vector<double> &b) {
    double ma = 0;
    double mb = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
      ma += a[k];
      mb += b[k];
    }
    ma /= static_cast<double>(a.size());
    mb /= static_cast<double>(b.size());
    double ab = 0;
    double aa = 0;
    double bb = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
      ab += (a[k] - ma) * (b[k] - mb);
      aa += (a[k] - ma) * (a[k] - ma);
      bb += (b[k] - mb) * (b[k] - mb);
    }
    return ab / std::sqrt(aa * bb);
  };
  for (std::size_t p = 0; p < family.profiles.size(); ++p) {
    Random random(seed_of("noise show", p));
    NoiseState state = start_series(family.profiles[p], random);
    std::array<std::vector<double>, tests> runs;
    for (std::size_t k = 0; k < 100; ++k) {
      const TestValues run = draw_run(family.profiles[p], state, random);
      for (std::size_t test = 0; test < tests; ++test)
        runs[test].push_back(run[test]);
    }
    std::array<std::vector<bool>, tests> main;
    double far = 0;
    for (std::size_t test = 0; test < tests; ++test) {
      std::vector<double> copy = runs[test];
      const double median = median_of(copy);
      const double below =
          test == 0 ? -std::max(0.035, 4 * mad(runs[test])) : -0.035;
      std::vector<double> kept;
      for (const double x : runs[test]) {
        main[test].push_back(x - median > below);
        if (x - median > below)
          kept.push_back(x);
        far += x - median < std::log(0.85) ? 1 : 0;
      }
      values[test].push_back(100 * mad(kept));
      if (test > 0)
        values[2 + test].push_back(
            100 * (1 - static_cast<double>(kept.size()) / 100));
    }
    const std::size_t pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (std::size_t k = 0; k < 3; ++k) {
      std::vector<double> a;
      std::vector<double> b;
      for (std::size_t r = 0; r < 100; ++r)
        if (main[0][r] && main[1][r] && main[2][r]) {
          a.push_back(runs[pairs[k][0]][r]);
          b.push_back(runs[pairs[k][1]][r]);
        }
      values[5 + k].push_back(correlation(a, b));
    }
    values[8].push_back(
        correlation(std::vector<double>(runs[0].begin(), runs[0].end() - 1),
                    std::vector<double>(runs[0].begin() + 1, runs[0].end())));
    values[9].push_back(far);
    values[10].push_back(100 * family.spreads[p][0].sd);
    values[11].push_back(100 * family.spreads[p][2].sd);
  }
  std::printf("%zu profiles; quantiles over them:\n%-22s %7s %7s %7s %7s %7s\n",
              family.profiles.size(), "", "10 %", "25 %", "50 %", "75 %",
              "90 %");
  for (std::size_t c = 0; c < columns; ++c) {
    std::vector<double> &v = values[c];
    std::sort(v.begin(), v.end());
    const auto at = [&v](double q) {
      return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
    };
    std::printf("%-22s %7.2f %7.2f %7.2f %7.2f %7.2f\n", names[c], at(0.1),
                at(0.25), at(0.5), at(0.75), at(0.9));
  }
}

bool parse(int argc, char **argv, Options &options) {
  for (int k = 1; k < argc; ++k) {
    const std::string argument = argv[k];
    const bool has_value = k + 1 < argc;
    if (argument == "--fleets" && has_value) {
      options.fleets = std::strtoul(argv[++k], nullptr, 10);
      if (options.fleets == 0)
        return false;
    } else if (argument == "--threads" && has_value) {
      options.threads =
          static_cast<unsigned>(std::strtoul(argv[++k], nullptr, 10));
    } else if (argument == "--only" && has_value) {
      std::string words = argv[++k];
      for (std::size_t at = 0; at <= words.size();) {
        const std::size_t comma = std::min(words.find(',', at), words.size());
        if (comma > at)
          options.only.push_back(words.substr(at, comma - at));
        at = comma + 1;
      }
    } else if (!argument.empty() &&
               argument.find_first_not_of("0123456789") == std::string::npos) {
      // The count alone, as the simulation took it before it had options.
      options.fleets = std::strtoul(argument.c_str(), nullptr, 10);
      if (options.fleets == 0)
        return false;
    } else if (argument == "--list") {
      options.list = true;
    } else if (argument == "--profiles") {
      options.profiles = true;
    } else {
      return false;
    }
  }
  if (options.threads == 0)
    options.threads = std::max(1u, std::thread::hardware_concurrency());
  return true;
}

int run(const Options &options) {
  const auto started = std::chrono::steady_clock::now();
  const auto elapsed = [&started] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                         started)
        .count();
  };
  const std::vector<Layout> layouts = all_layouts();
  std::vector<Configuration> grid;
  for (const Configuration &configuration : make_grid(layouts))
    if (selected(layouts[configuration.layout], configuration, options))
      grid.push_back(configuration);
  if (options.list) {
    for (const Configuration &configuration : grid) {
      const Layout &layout = layouts[configuration.layout];
      std::printf("%s, %zu fleets\n", seed_text(layout, configuration).c_str(),
                  fleet_count(layout, options.fleets));
    }
    return 0;
  }

  const Family family = make_family(options.threads);
  std::fprintf(stderr, "noise profiles: %.1f s\n", elapsed());
  if (options.profiles) {
    print_profiles(family);
    return 0;
  }

  // The oracles' thresholds, from four times as many healthy fleets as
  // each configuration draws: the chance below a 5 % point taken from N
  // fleets strays by about sqrt(0.05 x 0.95 / N), 0.2 % from the 8,000
  // fleets of a small group and 0.6 % from the 1,132 of 10,000 machines.
  std::map<CalibrationKey, Thresholds> thresholds;
  for (const Configuration &configuration : grid) {
    const CalibrationKey key = key_of(configuration);
    if (thresholds.contains(key))
      continue;
    const Layout &layout = layouts[configuration.layout];
    thresholds[key] =
        calibrate(layout, healthy_of(configuration), family,
                  4 * fleet_count(layout, options.fleets), options.threads);
  }
  std::fprintf(stderr, "oracles' thresholds: %.1f s\n", elapsed());

  print_header(options);
  std::fflush(stdout);
  // One fleet a task, over every configuration in turn; a configuration's
  // line is printed once its fleets and those of every one before it are
  // done.
  std::vector<std::size_t> first_task;
  std::size_t tasks = 0;
  for (const Configuration &configuration : grid) {
    first_task.push_back(tasks);
    tasks += fleet_count(layouts[configuration.layout], options.fleets);
  }
  first_task.push_back(tasks);
  std::vector<std::vector<FleetOutcome>> outcomes(grid.size());
  std::vector<std::atomic<std::size_t>> left(grid.size());
  for (std::size_t c = 0; c < grid.size(); ++c) {
    outcomes[c].resize(first_task[c + 1] - first_task[c]);
    left[c] = outcomes[c].size();
  }
  std::mutex printing;
  std::size_t printed = 0;
  run_tasks(tasks, options.threads, [&](std::size_t task) {
    const std::size_t c = static_cast<std::size_t>(
        std::upper_bound(first_task.begin(), first_task.end(), task) -
        first_task.begin() - 1);
    const Configuration &configuration = grid[c];
    const Layout &layout = layouts[configuration.layout];
    outcomes[c][task - first_task[c]] = simulate_fleet(
        layout, configuration, family, thresholds.at(key_of(configuration)),
        task - first_task[c]);
    if (--left[c] > 0)
      return;
    const std::lock_guard<std::mutex> lock(printing);
    while (printed < grid.size() && left[printed] == 0) {
      print_line(layouts[grid[printed].layout], grid[printed],
                 outcomes[printed]);
      std::fflush(stdout);
      ++printed;
    }
  });
  std::fprintf(stderr, "whole run: %.1f s on %u threads\n", elapsed(),
               options.threads);
  return 0;
}

} // namespace

} // namespace peers_bench

int main(int argc, char **argv) {
  peers_bench::Options options;
  if (!peers_bench::parse(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: peers_simulation [--fleets N | N] [--only WORD,...] "
                 "[--threads T] [--list] [--profiles]\n");
    return 2;
  }
  return peers_bench::run(options);
}
