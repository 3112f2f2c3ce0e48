#pragma once

// Which nodes of a cluster to drain: each node that is slower than its
// peers, by the ranking's rule over the series the cluster vouches for, is
// drained unless something says its slowness may not be its own, or too
// many nodes would be out of service at once; every other node is held,
// each with why.

#include "analyse/peers.hpp"
#include "analyse/rank.hpp"
#include "analyse/vouching.hpp"
#include "read/node_list.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

// The most nodes out of service at once, in per cent of those listed.
inline constexpr unsigned default_most_share = 10;

enum class NodeAction { drain, hold };

enum class NodeReason {
  // Drained: slower than its peers.
  slower,
  // Slower than its peers, but held: drained or down already; the series
  // of a peer it is measured against are unreliable; its series is more
  // than a day older than the newest; its group ran different program
  // files; one more would put more than the share out of service.
  out_of_service,
  unreliable_peers,
  stale,
  different_programs,
  most_share,
  // Compared with its peers and not slower; or with none to compare with.
  not_slower,
  no_peers,
  // No series to judge: the node's file was left out, or there is none.
  left_out,
  no_series,
};

// Why a machine has no peers, as the ranking's peers report says.
enum class Unpeered { unknown_processor, too_few_peers, too_few_runs };

struct NodePlan {
  std::string node;
  std::string state;
  NodeAction action = NodeAction::hold;
  NodeReason reason = NodeReason::no_series;
  // Of a node whose series takes part: an index into the plan's series and
  // the ranking's machines.
  std::optional<std::size_t> machine;
  // Of a node compared with its peers: its overall figure against them, its
  // group and how many peers.
  std::optional<PeerComparison> comparison;
  std::size_t peers = 0;
  Unpeered unpeered = Unpeered::too_few_peers;
  // Held for unreliable peers: those machines of its own group.
  std::vector<std::size_t> held_by;
  // Left out: an index into the plan's left_out.
  std::optional<std::size_t> left_out;
};

struct DrainSettings {
  unsigned most_share = default_most_share;
  double smallest_slowdown = default_smallest_slowdown;
  unsigned jobs = 1;
};

// Holds the series its ranking points into: moved, never copied.
struct DrainPlan {
  DrainPlan() = default;
  DrainPlan(DrainPlan &&) = default;
  DrainPlan &operator=(DrainPlan &&) = default;
  DrainPlan(const DrainPlan &) = delete;
  DrainPlan &operator=(const DrainPlan &) = delete;
  ~DrainPlan() = default;

  DrainSettings settings;
  // The series vouched for, the ranking's machines, each named by its node,
  // with its recorded date in seconds.
  std::vector<Series> series;
  std::vector<std::int64_t> dates;
  // None where no series is vouched for.
  std::optional<RankReport> ranking;
  std::vector<LeftOut> left_out;
  // Each node once, in the order first listed.
  std::vector<NodePlan> nodes;
  std::size_t out_of_service = 0;
  // The most nodes the share lets be out of service at once, those out
  // already counted, and how many the plan drains.
  std::size_t most_out = 0;
  std::size_t drains = 0;
};

// A state in which a node takes no jobs: drained, draining, down, failed
// or failing, or in maintenance.
bool out_of_service(const std::string &state);

// A series whose figures do not hold still: too few runs, runs cut short,
// or an interval more runs would not narrow. (One that more runs would
// narrow is not: the peers' rule counts each machine's own uncertainty.)
bool unreliable(const SeriesReport &report);

// The plan for every node listed, from the series vouched for, ranked as
// rank ranks them and compared with their peers. A node listed more than
// once is out of service where any of its lines says so. Slower nodes are
// held for their state, their peers, their date and their programs, in
// that order; those left are drained slowest first while the share allows.
DrainPlan plan_drains(const std::vector<ListedNode> &listed,
                      VouchedResults vouched, const DrainSettings &settings);

// Some node is slower than its peers, drained or held.
bool finds_slower(const DrainPlan &plan);

} // namespace complex32dynamic_stats
