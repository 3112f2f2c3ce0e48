// Twins: the machine slower than its peers, found without a fleet of
// healthy machines raising false alarms.

#include "analyse/peers.hpp"
#include "support/series_builder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace complex32dynamic_stats {

namespace {

// A machine of the given model whose runs scatter by up to 4 % above the
// rates, each test slowed by its factor.
Series machine(const std::string &cpu, unsigned processors, std::uint64_t seed,
               std::array<double, 3> factors = {1, 1, 1},
               std::size_t runs = 30) {
  SplitMix64 noise(seed);
  std::vector<RunFigures> figures;
  const std::array<double, 3> rates = {9, 28, 69};
  for (std::size_t k = 0; k < runs; ++k) {
    RunFigures run;
    for (std::size_t test = 0; test < 3; ++test) {
      const double scatter =
          1 + 0.04 * static_cast<double>(noise.next() >> 11) * 0x1p-53;
      const double rate = rates[test] * factors[test] * scatter;
      run[test] = {32768 / rate / 1e6, rate};
    }
    figures.push_back(run);
  }
  Series series = test_support::recorded_series(figures);
  series.context->machine.cpu = cpu;
  series.context->machine.logical_processors = processors;
  return series;
}

std::vector<Series> twins(std::size_t count, std::uint64_t first_seed) {
  std::vector<Series> fleet;
  for (std::size_t k = 0; k < count; ++k)
    fleet.push_back(machine("Xeon", 40, first_seed + k));
  return fleet;
}

TEST(Peers, GroupsMachinesOfOneProcessorAndCountThreeOrMore) {
  std::vector<Series> fleet = {
      machine("Xeon", 40, 1), machine("Xeon", 40, 2), machine("Xeon", 80, 3),
      machine("Xeon", 40, 4), machine("EPYC", 64, 5), machine("EPYC", 64, 6),
      machine("", 40, 7),     machine("Xeon", 0, 8),
  };
  fleet.push_back(machine("Xeon", 40, 9));
  Series folder = machine("Xeon", 40, 10);
  folder.context.reset();
  fleet.push_back(folder);

  const PeerReport report = compare_peers(fleet, default_smallest_slowdown);
  ASSERT_EQ(report.groups.size(), 1u) << "EPYC has two machines only";
  EXPECT_EQ(report.groups[0].cpu, "Xeon");
  EXPECT_EQ(report.groups[0].logical_processors, 40u);
  EXPECT_EQ(report.groups[0].machines, (std::vector<std::size_t>{0, 1, 3, 8}));
  EXPECT_EQ(report.hypotheses, 16u) << "overall and three tests each";
  EXPECT_TRUE(report.slower.empty());
}

// The one slow twin, named alone, with the figures compare gives for it
// against the pooled runs of the others.
TEST(Peers, NamesTheSlowTwinWithWhatCompareSaysOfIt) {
  std::vector<Series> fleet = twins(6, 20);
  fleet[4] = machine("Xeon", 40, 99, {1, 0.94, 1});
  const PeerReport report = compare_peers(fleet, default_smallest_slowdown);
  ASSERT_EQ(report.slower.size(), 1u);
  const PeerComparison &slow = report.slower[0];
  EXPECT_EQ(slow.machine, 4u);
  EXPECT_FALSE(slow.slower_overall) << "a 6 % slower test is 2 % overall";
  EXPECT_EQ(slow.slower_tests, (std::array<bool, 3>{false, true, false}));

  Series others;
  for (std::size_t k = 0; k < fleet.size(); ++k)
    if (k != 4)
      others.runs.insert(others.runs.end(), fleet[k].runs.begin(),
                         fleet[k].runs.end());
  const ComparisonReport pair = compare_series(others, fleet[4]);
  for (std::size_t test = 0; test < 3; ++test) {
    EXPECT_EQ(slow.tests[test].ratio, pair.tests[test].ratio);
    EXPECT_EQ(slow.tests[test].ratio_interval.low,
              pair.tests[test].ratio_interval.low);
    EXPECT_EQ(slow.tests[test].p_value, pair.tests[test].p_value);
  }
  const OverallComparison overall =
      compare_overall(others, fleet[4], pair.tests);
  EXPECT_EQ(slow.overall.ratio, overall.ratio);
  EXPECT_EQ(slow.overall.ratio_interval.high, overall.ratio_interval.high);
  EXPECT_EQ(slow.overall.p_value, overall.p_value);
}

TEST(Peers, NamesOnlyASlowdownOfTheSmallestSizeOrMore) {
  std::vector<Series> fleet = twins(5, 40);
  // 2 % slower in every test, over many runs: significant, but small.
  fleet[0] = machine("Xeon", 40, 41, {0.98, 0.98, 0.98}, 400);
  EXPECT_TRUE(compare_peers(fleet, 0.03).slower.empty());
  const PeerReport small = compare_peers(fleet, 0.01);
  ASSERT_EQ(small.slower.size(), 1u);
  EXPECT_TRUE(small.slower[0].slower_overall);
  // A faster twin is no fault.
  fleet[0] = machine("Xeon", 40, 41, {1.2, 1.2, 1.2});
  for (const PeerComparison &named : compare_peers(fleet, 0).slower)
    EXPECT_NE(named.machine, 0u);
}

// Identical machines, fleet after fleet: with the correction, a fleet
// names a machine at most about as often as the level of 5 %, even with no
// smallest slowdown; each machine tested alone at 5 % would name one in
// nearly every fleet of this size.
TEST(Peers, FleetsOfHealthyTwinsRaiseFalseAlarmsAtMostAtTheLevel) {
  constexpr std::size_t fleets = 100;
  std::size_t alarmed = 0;
  for (std::size_t fleet = 0; fleet < fleets; ++fleet)
    if (!compare_peers(twins(25, 1000 * fleet), 0).slower.empty())
      ++alarmed;
  // At a true rate of 5 %, more than 12 of 100 happens once in a thousand.
  EXPECT_LE(alarmed, 12u);
}

} // namespace

} // namespace complex32dynamic_stats
