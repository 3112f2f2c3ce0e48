#pragma once

// Twins: machines that ought to run alike, each measured against the middle
// of the others, to find the one that is slower than its peers (a failing
// fan, a wrong firmware setting, a noisy neighbour). Each machine counts
// once, whatever its number of runs, and the spread between healthy twins
// is measured from the twins themselves.

#include "analyse/analysis.hpp"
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
};

inline constexpr std::size_t smallest_peer_group = 3;
// A machine slower than its peers by less than this fraction is not named.
inline constexpr double default_smallest_slowdown = 0.03;

// One figure of a machine against its peers: its median over the median of
// its peers' medians, and the interval that allows for the spread between
// healthy peers and for the machine's own uncertainty.
struct PeerFigure {
  double ratio = 1;
  Interval ratio_interval{1, 1};
  // The whole interval lies at least the smallest slowdown below 1.
  bool slower = false;
};

struct PeerComparison {
  std::size_t machine = 0;
  // An index into the report's groups.
  std::size_t group = 0;
  // Of the geometric mean of the machine's three medians.
  PeerFigure overall;
  PerTest<PeerFigure> tests;
};

struct PeerReport {
  // The groups of smallest_peer_group machines or more, in the order their
  // first machine comes.
  std::vector<PeerGroup> groups;
  double smallest_slowdown = default_smallest_slowdown;
  // The figures compared: the overall one and the three tests' of each
  // machine in a group.
  std::size_t hypotheses = 0;
  // The chance, on each side, that a healthy machine's figure falls outside
  // its interval: the level of 5 % shared among the hypotheses.
  double tail = significance;
  // The machines slower than their peers, in the order of the series.
  std::vector<PeerComparison> slower;
  // Machines that record no processor or no number of logical processors,
  // and machines whose processor fewer than smallest_peer_group share: no
  // peers to compare them with.
  std::vector<std::size_t> unknown_processor;
  std::vector<std::size_t> too_few_peers;
};

// The name a processor is grouped by: control and invisible characters
// dropped, runs of white space one space, none at either end, ASCII letters
// in lower case. Other differences keep machines apart, and the report
// names a machine left without peers.
std::string processor_key(const std::string &cpu);

// Per group and per figure (each test's median, and the geometric mean of
// the three), each machine's logarithm against the median of its peers'.
// Healthy machines differ: by the peers' spread, 1.4826 times their median
// absolute deviation times peer_spread_factor, and by the uncertainty of
// their median, together the spread times sqrt(1 + pi / (2 peers)); and by
// the machine's own uncertainty of its median. The interval reaches
// Student's t (peer_degrees_of_freedom) times the first and the normal point
// times the second, each at half the tail's chance, on either side. A
// figure is slower when the whole interval lies at least smallest_slowdown
// below 1. The reports are the machines' own, in the order of the series.
PeerReport compare_peers(const std::vector<Series> &series,
                         const std::vector<SeriesReport> &reports,
                         double smallest_slowdown);

// The degrees of freedom given to the spread of a group's peers, and the
// factor that makes 1.4826 times their median absolute deviation a fair
// measure of it, for that many peers.
double peer_degrees_of_freedom(std::size_t peers);
double peer_spread_factor(std::size_t peers);
// How far a healthy machine strays from its peers' median, from their
// median absolute deviation: 1.4826 times peer_spread_factor times the
// deviation, times sqrt(1 + pi / (2 peers)) for the uncertainty of that
// median.
double peer_spread(std::size_t peers, double deviation);

} // namespace complex32dynamic_stats
