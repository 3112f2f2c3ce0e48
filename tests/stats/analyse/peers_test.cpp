// Twins: the machine slower than its peers, found without a healthy machine
// named for the spread between twins, for a peer that lies, or for a name
// that differs by a space; the groups of peers, and the machines left out of
// them.

#include "analyse/peers.hpp"
#include "support/twins.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

namespace {

using test_support::machine;
using test_support::named;
using test_support::peers_of;
using test_support::twins;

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

} // namespace

} // namespace complex32dynamic_stats
