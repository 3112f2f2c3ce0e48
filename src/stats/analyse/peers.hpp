#pragma once

// Twins: machines that ought to run alike, each compared with the pooled
// runs of the others, to find the one that is slower than its peers (a
// failing fan, a wrong firmware setting, a noisy neighbour).

#include "analyse/analysis.hpp"
#include "analyse/overall.hpp"
#include "model/series.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

// Machines whose series record the same processor and the same number of
// logical processors, both known.
struct PeerGroup {
  std::string cpu;
  unsigned logical_processors = 0;
  // Indices into the series, in their order.
  std::vector<std::size_t> machines;
};

inline constexpr std::size_t smallest_peer_group = 3;
// A machine slower than its peers by less than this fraction is not named.
inline constexpr double default_smallest_slowdown = 0.03;

// One machine against the pooled runs of the other machines of its group,
// as compare states NEW (the machine) against BASE (the pooled others).
struct PeerComparison {
  std::size_t machine = 0;
  // An index into the report's groups.
  std::size_t group = 0;
  OverallComparison overall;
  PerTest<TestComparison> tests;
  // Which of its figures are slower than its peers': significant after
  // Holm's correction and slower by at least the smallest slowdown.
  bool slower_overall = false;
  PerTest<bool> slower_tests{};
};

struct PeerReport {
  // The groups of smallest_peer_group machines or more, in the order their
  // first machine comes.
  std::vector<PeerGroup> groups;
  double smallest_slowdown = default_smallest_slowdown;
  // The p-values the correction ran over: the overall one and the three
  // tests' of each machine in a group.
  std::size_t hypotheses = 0;
  // The machines slower than their peers, in the order of the series.
  std::vector<PeerComparison> slower;
};

// The Mann-Whitney p-values of each machine of each group against the
// pooled others are corrected together by Holm's method at the level of
// significance; a figure that stays significant and is slower by at least
// smallest_slowdown makes its machine slower than its peers. Only those
// machines are compared in full, by compare_series and compare_overall,
// shared among up to jobs threads.
PeerReport compare_peers(const std::vector<Series> &series,
                         double smallest_slowdown, unsigned jobs = 1);

} // namespace complex32dynamic_stats
