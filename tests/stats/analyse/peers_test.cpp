// Twins: the machine slower than its peers, found without a healthy machine
// named for the spread between twins, for a peer that lies, or for a name
// that differs by a space.

#include "analyse/distributions.hpp"
#include "analyse/peers.hpp"
#include "analyse/run_dependence.hpp"
#include "support/series_builder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

namespace {

// A machine of the given model whose runs scatter by up to 4 % above its
// speed times the rates, each test slowed by its factor.
Series machine(const std::string &cpu, std::uint64_t seed, double speed = 1,
               std::size_t runs = 30, std::array<double, 3> factors = {1, 1, 1},
               unsigned processors = 40) {
  SplitMix64 noise(seed);
  std::vector<RunFigures> figures;
  const std::array<double, 3> rates = {9, 28, 69};
  for (std::size_t k = 0; k < runs; ++k) {
    RunFigures run;
    for (std::size_t test = 0; test < 3; ++test) {
      const double scatter =
          1 + 0.04 * static_cast<double>(noise.next() >> 11) * 0x1p-53;
      const double rate = rates[test] * speed * factors[test] * scatter;
      run[test] = {32768 / rate / 1e6, rate};
    }
    figures.push_back(run);
  }
  Series series = test_support::recorded_series(figures);
  series.context->machine.cpu = cpu;
  series.context->machine.logical_processors = processors;
  return series;
}

// A machine whose every run takes the same time: its medians are exact and
// its own uncertainty is 0, so that the rule's numbers can be worked out by
// hand.
Series steady_machine(const std::string &cpu, double speed,
                      std::size_t runs = 9) {
  std::vector<RunFigures> figures;
  for (std::size_t k = 0; k < runs; ++k) {
    RunFigures run;
    for (std::size_t test = 0; test < 3; ++test)
      run[test] = {1e-3 / speed, 32.768 * speed};
    figures.push_back(run);
  }
  Series series = test_support::recorded_series(figures);
  series.context->machine.cpu = cpu;
  series.context->machine.logical_processors = 8;
  return series;
}

// Twins whose own speeds differ by up to spread, evenly.
std::vector<Series> twins(std::size_t count, double spread = 0.01,
                          std::uint64_t first_seed = 1) {
  std::vector<Series> fleet;
  for (std::size_t k = 0; k < count; ++k) {
    const double step =
        count > 1 ? static_cast<double>(k) / static_cast<double>(count - 1) : 0;
    fleet.push_back(
        machine("Xeon", first_seed + k, 1 - spread / 2 + spread * step));
  }
  return fleet;
}

PeerReport peers_of(const std::vector<Series> &fleet,
                    double smallest_slowdown = default_smallest_slowdown) {
  std::vector<SeriesReport> reports;
  for (const Series &series : fleet)
    reports.push_back(describe_series(series));
  return compare_peers(fleet, reports, smallest_slowdown);
}

std::vector<std::size_t> named(const PeerReport &report) {
  std::vector<std::size_t> machines;
  for (const PeerComparison &comparison : report.slower)
    machines.push_back(comparison.machine);
  return machines;
}

TEST(Peers, ProcessorNamesAreComparedWithoutWhatCannotBeSeen) {
  const struct {
    const char *cpu;
    const char *key;
  } cases[] = {
      {"Intel(R) Xeon(R) Gold 6248", "intel(r) xeon(r) gold 6248"},
      {"  Intel(R)\tXeon(R)   Gold 6248 ", "intel(r) xeon(r) gold 6248"},
      {"Intel(R) Xeon(R) Gold 6248\xe2\x80\x8b", "intel(r) xeon(r) gold 6248"},
      {"Intel(R)\xc2\xa0Xeon(R) Gold\xe2\x80\x83"
       "6248",
       "intel(r) xeon(r) gold 6248"},
      {"\xef\xbb\xbfIntel(R) Xe\xc2\xadon(R) Gold 6248\x7f",
       "intel(r) xeon(r) gold 6248"},
      {"\xe2\x80\xae"
       "8426 dloG\xe2\x80\xac",
       "8426 dlog"},
      {"Caf\xc3\xa9 \xc3\x89", "caf\xc3\xa9 \xc3\x89"},
      {" \xe2\x80\x8b\t", ""},
      {"bad \xff byte", "bad \xff byte"},
  };
  for (const auto &one : cases)
    EXPECT_EQ(processor_key(one.cpu), one.key) << one.cpu;
}

TEST(Peers, GroupsByProcessorAndCountAndNamesTheMachinesLeftOut) {
  std::vector<Series> fleet = {
      machine("Xeon", 1),
      machine("xeon ", 2),
      machine("Xeon", 3, 1, 30, {1, 1, 1}, 80),
      machine("XEON\xe2\x80\x8b", 4),
      machine("EPYC", 5),
      machine("EPYC", 6),
      machine("", 7),
      machine("Xeon", 8, 1, 30, {1, 1, 1}, 0),
  };
  Series folder = machine("Xeon", 10);
  folder.context.reset();
  fleet.push_back(folder);
  fleet[3].context->program_sha256 = std::string(64, 'b');

  const PeerReport report = peers_of(fleet);
  ASSERT_EQ(report.groups.size(), 1u);
  EXPECT_EQ(report.groups[0].cpu, "Xeon");
  EXPECT_EQ(report.groups[0].key, "xeon");
  EXPECT_EQ(report.groups[0].machines, (std::vector<std::size_t>{0, 1, 3}));
  EXPECT_TRUE(report.groups[0].different_programs);
  EXPECT_EQ(report.compared, 3u) << "each machine once, on one figure";
  EXPECT_DOUBLE_EQ(report.tail, 0.05 / 3);
  EXPECT_EQ(report.unknown_processor, (std::vector<std::size_t>{6, 7}));
  EXPECT_EQ(report.too_few_peers, (std::vector<std::size_t>{2, 4, 5}));
  EXPECT_TRUE(report.slower.empty());
}

// The variance of values, n - 1 in the denominator.
double kept_variance(const std::vector<double> &values) {
  double mean = 0;
  for (const double value : values)
    mean += value / static_cast<double>(values.size());
  double squares = 0;
  for (const double value : values)
    squares += (value - mean) * (value - mean);
  return squares / static_cast<double>(values.size() - 1);
}

double mean_of(const std::vector<double> &values) {
  double sum = 0;
  for (const double value : values)
    sum += value;
  return sum / static_cast<double>(values.size());
}

// One group of four and nothing to borrow from, worked out by hand: the
// three that lie closest begin the kept machines; the slow one is further
// from their mean than Student's t of 16 + 2 degrees of freedom at 1e-4
// times their standard error, their variance moderated by the built-in 3 %
// worth 16 degrees of freedom, and is set aside; it is measured against
// their mean, its standard error their moderated variance with the
// uncertainty of their mean, and Student's t of 18 degrees of freedom
// leaves 0.05 / 4 above the point.
TEST(Peers, AGroupOfFourAloneIsHeldToTheBuiltInSpread) {
  std::vector<Series> fleet;
  for (const double speed : {1.00, 1.01, 0.99})
    fleet.push_back(steady_machine("Xeon", speed));
  // The slow one's runs scatter about 0.80, each the other side of it from
  // the one before, so that they do not lean on each other.
  std::vector<RunFigures> runs;
  for (const double speed :
       {0.78, 0.82, 0.79, 0.81, 0.785, 0.83, 0.77, 0.815, 0.80}) {
    RunFigures run;
    for (std::size_t test = 0; test < 3; ++test)
      run[test] = {1e-3 / speed, 32.768 * speed};
    runs.push_back(run);
  }
  fleet.push_back(test_support::recorded_series(runs));
  fleet.back().context->machine.cpu = "Xeon";
  fleet.back().context->machine.logical_processors = 8;
  ASSERT_LE(neighbouring_runs_correlation(fleet.back()), 0);
  const PeerReport report = peers_of(fleet);
  ASSERT_EQ(named(report), (std::vector<std::size_t>{3}));
  EXPECT_EQ(report.compared, 4u);
  EXPECT_DOUBLE_EQ(report.tail, 0.05 / 4);
  EXPECT_FALSE(report.prior.measured);
  ASSERT_EQ(report.groups.size(), 1u);
  const PeerGroup &group = report.groups[0];
  EXPECT_EQ(group.set_aside, 1u);

  const std::vector<double> peers = {std::log(1.00), std::log(1.01),
                                     std::log(0.99)};
  const double variance =
      (16 * 0.03 * 0.03 + 2 * kept_variance(peers)) / (16 + 2);
  EXPECT_GT(std::fabs(std::log(0.80) - mean_of(peers)),
            student_t_above(1e-4, 18) * std::sqrt(variance * (1 + 1.0 / 3)));
  EXPECT_NEAR(group.spread, std::sqrt(variance), 1e-12);
  EXPECT_EQ(group.degrees_of_freedom, 18.0);
  // Its own uncertainty: each test's median interval in logarithms over
  // twice the normal point of its coverage, the three alike, so the overall
  // figure's is one test's over sqrt(3); counted twice over.
  const SeriesReport slow = describe_series(fleet.back());
  const Summary &float_test = slow.tests[1];
  const double own =
      std::log(float_test.median_interval.high /
               float_test.median_interval.low) /
      (2 * normal_above((1 - float_test.median_interval_coverage) / 2)) /
      std::sqrt(3.0);
  ASSERT_GT(own, 0.003);
  const double error =
      std::sqrt(variance + variance / 3 + (2 * own) * (2 * own));
  const double t = student_t_above(0.05 / 4, 18);
  const double log_ratio = std::log(0.80) - mean_of(peers);
  const PeerFigure &overall = report.slower[0].overall;
  EXPECT_NEAR(overall.ratio, std::exp(log_ratio), 1e-12);
  EXPECT_NEAR(overall.ratio_interval.high, std::exp(log_ratio + t * error),
              1e-12);
  EXPECT_NEAR(overall.ratio_interval.low, std::exp(log_ratio - t * error),
              1e-12);
  // What the group can tell: a machine of its typical noise against its
  // three peers.
  EXPECT_NEAR(group.least_named_slowdown,
              1 - std::exp(-t * std::sqrt(variance * (1 + 1.0 / 2))), 1e-12);
  // Significant, but not the smallest slowdown asked for.
  EXPECT_TRUE(peers_of(fleet, 0.25).slower.empty());
}

// Three groups of three models, their spreads 0.5, 1 and 4 %: the spread
// of their logarithms beyond what three degrees of freedom give sets the
// prior's degrees of freedom, d0 = 2 x inverse trigamma of the excess, and
// its variance; each group is moderated towards it, and a group reaches at
// most the nine degrees of freedom of all.
TEST(Peers, GroupsBorrowTheSpreadTheFleetMeasures) {
  const struct {
    const char *cpu;
    double spread;
  } models[] = {{"Xeon", 0.005}, {"EPYC", 0.01}, {"Core", 0.04}};
  std::vector<Series> fleet;
  std::vector<double> variances;
  for (const auto &model : models) {
    std::vector<double> logs;
    for (const double step : {-1.5, -0.5, 0.5, 1.5}) {
      const double speed = std::exp(step * model.spread);
      fleet.push_back(steady_machine(model.cpu, speed));
      logs.push_back(std::log(speed));
    }
    variances.push_back(kept_variance(logs));
  }
  fleet.push_back(steady_machine("EPYC", 0.5));
  const PeerReport report = peers_of(fleet);

  std::vector<double> e;
  for (const double variance : variances)
    e.push_back(std::log(variance) - digamma(1.5) + std::log(1.5));
  const double mean = mean_of(e);
  double squares = 0;
  for (const double value : e)
    squares += (value - mean) * (value - mean);
  const double d0 = 2 * inverse_trigamma(squares / 2 - trigamma(1.5));
  const double prior = std::exp(mean + digamma(d0 / 2) - std::log(d0 / 2));
  ASSERT_TRUE(report.prior.measured);
  EXPECT_NEAR(report.prior.degrees_of_freedom, d0, 1e-9 * d0);
  EXPECT_NEAR(report.prior.variance, prior, 1e-9 * prior);

  ASSERT_EQ(named(report), (std::vector<std::size_t>{12}));
  const PeerGroup &epyc = report.groups[1];
  EXPECT_EQ(epyc.set_aside, 1u);
  const double variance = (d0 * prior + 3 * variances[1]) / (d0 + 3);
  EXPECT_NEAR(epyc.spread, std::sqrt(variance), 1e-9);
  EXPECT_NEAR(epyc.degrees_of_freedom, std::min(d0 + 3, 9.0), 1e-9);
  const double t = student_t_above(0.05 / 13, std::min(d0 + 3, 9.0));
  EXPECT_NEAR(report.slower[0].overall.ratio_interval.high,
              0.5 * std::exp(t * std::sqrt(variance + variance / 4)), 1e-9);

  // Groups that agree share one spread: d0 is infinite and the prior's
  // variance exp(mean(e)); each group reaches the fleet's degrees of freedom.
  std::vector<Series> alike;
  for (const char *cpu : {"Xeon", "EPYC", "Core"})
    for (const double step : {-1.5, -0.5, 0.5, 1.5})
      alike.push_back(steady_machine(cpu, std::exp(step * 0.01)));
  const PeerReport shared = peers_of(alike);
  EXPECT_TRUE(std::isinf(shared.prior.degrees_of_freedom));
  const double one = kept_variance({-0.015, -0.005, 0.005, 0.015});
  EXPECT_NEAR(shared.prior.variance,
              std::exp(std::log(one) - digamma(1.5) + std::log(1.5)),
              1e-9 * one);
  EXPECT_EQ(shared.groups[0].degrees_of_freedom, 9.0);
}

// A machine noisier than its group's typical one is held to the excess of
// its own noise as well: the same slowdown on a series of three runs that
// scatter is not named, though on a steady one it is.
TEST(Peers, AMachinesOwnNoiseBeyondTheTypicalWidensItsInterval) {
  std::vector<Series> fleet = twins(12, 0.002);
  fleet.push_back(machine("Xeon", 5, 0.93, 400));
  ASSERT_EQ(named(peers_of(fleet)), (std::vector<std::size_t>{12}));
  std::vector<RunFigures> scattered;
  for (const double speed : {0.5, 0.93, 1.4}) {
    RunFigures run;
    for (std::size_t test = 0; test < 3; ++test)
      run[test] = {1e-3 / speed, 32.768 * speed};
    scattered.push_back(run);
  }
  fleet.back() = test_support::recorded_series(scattered);
  fleet.back().context->machine.cpu = "Xeon";
  fleet.back().context->machine.logical_processors = 40;
  EXPECT_TRUE(peers_of(fleet).slower.empty());
}

// Neighbouring runs' ranks: rising runs 0, 1, 2, 3 lean on each other by
// (0.75 - 0.25 + 0.75) / 5; a run's uncertainty widens by
// sqrt((1 + rho) / (1 - rho)), rho taken from 0 to 0.9.
TEST(Peers, RunsThatLeanOnTheOnesBeforeWidenAMachinesUncertainty) {
  const struct {
    std::vector<double> speeds;
    double correlation;
  } cases[] = {
      {{1, 2, 3, 4}, 0.25},
      {{1, 3, 2, 4}, (-0.75 - 0.25 - 0.75) / 5},
      {{2, 2, 2, 2}, 0},
      {{1, 2}, 0},
  };
  for (const auto &one : cases) {
    std::vector<RunFigures> runs;
    for (const double speed : one.speeds) {
      RunFigures run;
      for (std::size_t test = 0; test < 3; ++test)
        run[test] = {1e-3 / speed, 32.768 * speed};
      runs.push_back(run);
    }
    EXPECT_NEAR(
        neighbouring_runs_correlation(test_support::recorded_series(runs)),
        one.correlation, 1e-12)
        << one.speeds.size() << " runs from " << one.speeds[0];
  }
  EXPECT_NEAR(run_dependence_factor(0.25), std::sqrt(1.25 / 0.75), 1e-15);
  EXPECT_EQ(run_dependence_factor(-0.5), 1);
  EXPECT_NEAR(run_dependence_factor(0.97), std::sqrt(1.9 / 0.1), 1e-12);
}

// A machine of one run cannot say how much it scatters: it is named as not
// compared, not passed over.
TEST(Peers, AMachineOfOneRunIsNamedAsNotCompared) {
  std::vector<Series> fleet = twins(5);
  fleet.push_back(machine("Xeon", 9, 0.5, 1));
  const PeerReport report = peers_of(fleet);
  EXPECT_TRUE(report.slower.empty());
  EXPECT_EQ(report.too_few_runs, (std::vector<std::size_t>{5}));
  EXPECT_EQ(report.compared, 5u);
}

TEST(Peers, NamesOnlyASlowdownOfTheSmallestSizeOrMore) {
  std::vector<Series> fleet = twins(12, 0.002);
  fleet[0] = machine("Xeon", 41, 0.95, 400);
  EXPECT_TRUE(peers_of(fleet, 0.20).slower.empty());
  const PeerReport named_at_3 = peers_of(fleet, 0.03);
  ASSERT_EQ(named(named_at_3), (std::vector<std::size_t>{0}));
  EXPECT_TRUE(named_at_3.slower[0].overall.slower);
  // A faster twin is no fault.
  fleet[0] = machine("Xeon", 41, 1.2);
  EXPECT_TRUE(peers_of(fleet, 0).slower.empty());
}

// A peer that lies about its processor, faster or slower and with any
// number of runs, moves no healthy machine's reference far enough to name
// it, and hides no slow machine; each row failed when peers were compared
// with the pooled runs of the others.
TEST(Peers, ALyingPeerNeitherFramesNorHides) {
  const struct {
    const char *what;
    std::size_t honest;
    double liar_speed;
    std::size_t liar_runs;
    // The honest machine at 0 runs this much slower; 1 for none.
    double slow;
    bool slow_named;
  } cases[] = {
      {"three honest, a liar 1.5 times as fast with 100,000 runs", 3, 1.5,
       100000, 1, false},
      {"two honest, a liar 1.1 times as fast with 30 runs", 2, 1.1, 30, 1,
       false},
      {"ten honest, a liar 1.06 times as fast", 10, 1.06, 30, 1, false},
      {"eleven honest, one slow, a slow liar with 100,000 runs", 11, 0.8,
       100000, 0.7, true},
      {"eleven honest, one slow, a fast liar with 100,000 runs", 11, 1.5,
       100000, 0.7, true},
  };
  for (const auto &one : cases) {
    std::vector<Series> fleet = twins(one.honest);
    if (one.slow < 1)
      fleet[0] = machine("Xeon", 77, one.slow);
    fleet.push_back(machine("Xeon", 500, one.liar_speed, one.liar_runs));
    const PeerReport report = peers_of(fleet);
    const std::size_t liar = fleet.size() - 1;
    for (const std::size_t k : named(report))
      EXPECT_TRUE(k == liar || (one.slow < 1 && k == 0))
          << one.what << ": machine " << k << " named";
    const std::vector<std::size_t> names = named(report);
    EXPECT_EQ(std::find(names.begin(), names.end(), 0) != names.end(),
              one.slow_named)
        << one.what;
  }
}

// A slow machine whose processor name differs by what cannot be seen is
// still compared with its twins; one whose name is missing is named as
// having no peers, not passed over.
TEST(Peers, AProcessorNameCannotHideASlowMachine) {
  for (const char *cpu : {"Xeon ", "Xeon\xe2\x80\x8b", "XEON", "\tXeon"}) {
    std::vector<Series> fleet = twins(8);
    fleet[2] = machine(cpu, 3, 0.7);
    EXPECT_EQ(named(peers_of(fleet)), (std::vector<std::size_t>{2})) << cpu;
  }
  std::vector<Series> fleet = twins(8);
  fleet[2] = machine("", 3, 0.7);
  const PeerReport report = peers_of(fleet);
  EXPECT_TRUE(report.slower.empty());
  EXPECT_EQ(report.unknown_processor, (std::vector<std::size_t>{2}));
}

// Three machines alone: the two healthy ones are never named when the
// third is sick, slower or faster; the sick one is named when it is far
// slower than the built-in spread allows, however closely its two peers
// agree, and not when it is within it.
TEST(Peers, AGroupOfThreeAloneNamesAMachineFarSlowerThanTheBuiltInSpread) {
  for (const double sick : {0.5, 0.8, 0.95, 1.05, 1.5}) {
    std::vector<Series> fleet = twins(2, 0.02);
    fleet.push_back(machine("Xeon", 9, sick));
    for (const std::size_t k : named(peers_of(fleet)))
      EXPECT_EQ(k, 2u) << "sick at " << sick;
  }
  const struct {
    double apart;
    double sick;
    bool named;
  } cases[] = {
      {0.0005, 0.5, true},   {0.03, 0.8, true},    {0.03, 0.95, false},
      {0.0005, 0.95, false}, {0.0005, 0.85, true},
  };
  for (const auto &one : cases) {
    std::vector<Series> fleet = twins(2, one.apart, 1);
    fleet.push_back(machine("Xeon", 9, one.sick));
    EXPECT_EQ(named(peers_of(fleet)).size(), one.named ? 1u : 0u)
        << one.sick << " beside peers " << one.apart << " apart";
  }
}

// Fleet after fleet of twins that differ by 2 %, in groups small and
// large: a fleet names a healthy machine at most about as often as the
// level of 5 %, even with no smallest slowdown.
TEST(Peers, FleetsOfHealthyTwinsRaiseFalseAlarmsAtMostAtTheLevel) {
  constexpr std::size_t fleets = 100;
  for (const std::size_t size : {3u, 5u, 12u, 40u}) {
    std::size_t alarmed = 0;
    SplitMix64 speeds(size);
    for (std::size_t fleet = 0; fleet < fleets; ++fleet) {
      std::vector<Series> machines;
      for (std::size_t k = 0; k < size; ++k) {
        const double uniform =
            static_cast<double>(speeds.next() >> 11) * 0x1p-53;
        machines.push_back(
            machine("Xeon", 1000 * fleet + k, 0.98 + 0.04 * uniform));
      }
      if (!peers_of(machines, 0).slower.empty())
        ++alarmed;
    }
    // At a true rate of 5 %, more than 12 of 100 happens once in a thousand.
    EXPECT_LE(alarmed, 12u) << "groups of " << size;
  }
}

TEST(Distributions, StudentAndNormalTailsAgreeWithTables) {
  const struct {
    double chance;
    double degrees_of_freedom;
    double point;
  } cases[] = {
      {0.025, 1, 12.706204736},
      {0.005, 2, 9.924843201},
      {0.025, 10, 2.228138852},
      {0.0005, 30, 3.645958635},
      {0.25, 1, 1},
  };
  for (const auto &one : cases) {
    const double point = student_t_above(one.chance, one.degrees_of_freedom);
    EXPECT_NEAR(point, one.point, 1e-8 * one.point)
        << one.chance << " with " << one.degrees_of_freedom;
  }
  EXPECT_NEAR(normal_above(0.025), 1.959963985, 1e-9);
  EXPECT_NEAR(normal_above(1e-7), 5.199337582, 1e-8);
  // Digamma and trigamma where they are known exactly, and far out.
  EXPECT_NEAR(digamma(1), -0.5772156649015329, 1e-13);
  EXPECT_NEAR(digamma(0.5), -1.9635100260214235, 1e-13);
  EXPECT_NEAR(trigamma(1), 3.14159265358979 * 3.14159265358979 / 6, 1e-13);
  EXPECT_NEAR(trigamma(0.5), 3.14159265358979 * 3.14159265358979 / 2, 1e-13);
  EXPECT_NEAR(digamma(1000), std::log(1000) - 1 / 2000.0 - 1 / 12e6, 1e-14);
  for (const double x : {0.01, 1.5, 40.0, 1e6})
    EXPECT_NEAR(inverse_trigamma(trigamma(x)), x, 1e-9 * x) << x;
  // Far in the tail, where the test of a thousand machines looks.
  EXPECT_NEAR(student_t_upper_tail(std::sqrt(3.0) * 30, 3),
              1.0 / 2 -
                  (std::atan(30.0) + 30.0 / (1 + 900.0)) / 3.14159265358979,
              1e-15);
}

} // namespace

} // namespace complex32dynamic_stats
