#pragma once

// Twins: machines that ought to run alike, each measured against the middle
// of the others, to find the one that is slower than its peers (a failing
// fan, a wrong firmware setting, a noisy neighbour). Each machine counts
// once, whatever its number of runs, and the spread between healthy twins
// is measured from the twins themselves and from every other group.

#include "analyse/analysis.hpp"
#include "analyse/peer_spread.hpp"
#include "analyse/statistics.hpp"
#include "model/series.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

// Machines whose series record the same processor, as processor_key
// compares names, and the same number of logical processors, both known.
struct PeerGroup {
  // As the group's first machine records it.
  std::string cpu;
  // What the machines were grouped by.
  std::string key;
  unsigned logical_processors = 0;
  // Indices into the series, in their order.
  std::vector<std::size_t> machines;
  // Its machines ran more than one program file.
  bool different_programs = false;
  // Between the first and the last of its series' dates.
  std::int64_t seconds_apart = 0;
  // Of the overall figure, in natural logarithms: the spread between
  // healthy twins the group's machines were held to, moderated by the
  // fleet's, and its degrees of freedom; and how many machines were set
  // aside from the group's centre and spread.
  double spread = 0;
  double degrees_of_freedom = 0;
  std::size_t set_aside = 0;
  // The least slowdown that can name a machine of the group's typical
  // noise, as a fraction: the smallest slowdown, or more where the spread
  // between its twins is wide or little known.
  double least_named_slowdown = 0;
};

inline constexpr std::size_t smallest_peer_group = 3;
// A machine slower than its peers by less than this fraction is not named.
inline constexpr double default_smallest_slowdown = 0.03;

// One figure of a machine against its peers: its median over the centre of
// its peers', and the interval whose upper end the rule holds below 1.
struct PeerFigure {
  double ratio = 1;
  Interval ratio_interval{1, 1};
  // Both conditions of the rule: the upper end below 1, and the ratio at
  // least the smallest slowdown below 1.
  bool slower = false;
};

struct PeerComparison {
  std::size_t machine = 0;
  // An index into the report's groups.
  std::size_t group = 0;
  // Of the geometric mean of the machine's three medians: the one figure
  // the machine is named on.
  PeerFigure overall;
  // Each test's, by the same rule, to tell where the slowdown lies.
  PerTest<PeerFigure> tests;
};

struct PeerReport {
  // The groups of smallest_peer_group machines or more, in the order their
  // first machine comes.
  std::vector<PeerGroup> groups;
  double smallest_slowdown = default_smallest_slowdown;
  // The machines compared, in every group: the level is shared among them.
  std::size_t compared = 0;
  // The chance that a healthy machine's overall figure falls below its
  // interval: the level of 5 % over the machines compared.
  double tail = significance;
  // The spread between healthy twins of the overall figure that every group
  // borrowed from.
  SpreadPrior prior;
  // The machines slower than their peers, in the order of the series.
  std::vector<PeerComparison> slower;
  // Every machine compared, in the order of the series, with its overall
  // figure (each test's only where it is slower): how far a machine not
  // named stands from its peers.
  std::vector<PeerComparison> compared_machines;
  // Machines that record no processor or no number of logical processors,
  // machines whose processor fewer than smallest_peer_group share, and
  // machines of one run, whose own uncertainty cannot be measured: no peers
  // to compare them with.
  std::vector<std::size_t> unknown_processor;
  std::vector<std::size_t> too_few_peers;
  std::vector<std::size_t> too_few_runs;
};

// The name a processor is grouped by: control and invisible characters
// dropped, runs of white space one space, none at either end, ASCII letters
// in lower case. Other differences keep machines apart, and the report
// names a machine left without peers.
std::string processor_key(const std::string &cpu);

// Per group, each machine's logarithm of its overall figure x against the
// mean r of the other machines its group keeps, found twice: first by each
// group alone (group_spread), then with the prior that the groups' robust
// variances share (spread_prior), whose groups' variances give the prior
// of the tests. A healthy machine strays from r by the peers' variance
// moderated by that prior, v, with the uncertainty of their mean, v / k
// for k peers, and by its own uncertainty u, the half width of its median
// interval over the normal point of its coverage, widened for runs that
// lean on the ones before (run_dependence_factor); the interval is
// exp(x - r +- t sqrt(v + v / k + (w u)^2)), w own_noise_weight, t
// Student's with the moderated
// degrees of freedom, leaving the tail above it. A machine is named when
// the upper end is below 1 and exp(x - r) is at most 1 - smallest_slowdown.
// Each test's figures, by the same steps, tell where the slowdown lies.
// The reports are the machines' own, in the order of the series.
PeerReport compare_peers(const std::vector<Series> &series,
                         const std::vector<SeriesReport> &reports,
                         double smallest_slowdown);

} // namespace complex32dynamic_stats
