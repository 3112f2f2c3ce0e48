/*
 * Decides for each listed node whether to drain it, and records the reason. plan_drains merges the
 * listed lines into nodes, notes the results left out, ranks the vouched series and hands the plan
 * to judge_nodes, which sorts nodes into not slower, held, or candidates. Candidates are drained
 * last, together, because the share they compete for goes to the slowest first. The steps share
 * one DrainPlan, in which a machine's number is the same index into series, dates and the
 * ranking's machines.
 */
#include "analyse/drain_plan.hpp"

#include "analyse/dates.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>

namespace complex32dynamic_stats {

namespace {

// Each node once, in the order first listed, out of service where any of
// its lines says so.
std::vector<NodePlan> nodes_once(const std::vector<ListedNode> &listed) {
  std::vector<NodePlan> nodes;
  std::unordered_map<std::string, std::size_t> index;
  for (const ListedNode &line : listed) {
    // nodes.size() is the index the node gets if it is pushed below; for a name already seen, the
    // map keeps the first index.
    const auto [found, added] = index.try_emplace(line.name, nodes.size());
    if (added) {
      NodePlan node;
      node.node = line.name;
      node.state = line.state;
      nodes.push_back(std::move(node));
    } else if (out_of_service(line.state) &&
               !out_of_service(nodes[found->second].state)) {
      // The first out-of-service state stays: lines of idle, drain and down for one node leave it
      // at drain.
      nodes[found->second].state = line.state;
    }
  }
  return nodes;
}

// What the ranking says of a node that is not slower than its peers.
void place_unnamed(const PeerReport &peers, std::size_t machine,
                   NodePlan &node) {
  for (const PeerComparison &comparison : peers.compared_machines)
    if (comparison.machine == machine) {
      node.comparison = comparison;
      // The group counts the machine itself, which is not its own peer.
      node.peers = peers.groups[comparison.group].machines.size() - 1;
      node.reason = NodeReason::not_slower;
      return;
    }
  node.reason = NodeReason::no_peers;
  const auto in = [machine](const std::vector<std::size_t> &machines) {
    return std::find(machines.begin(), machines.end(), machine) !=
           machines.end();
  };
  // An unknown processor is named before too few runs where both hold; too few peers is what
  // remains when neither list has the machine.
  node.unpeered = in(peers.unknown_processor) ? Unpeered::unknown_processor
                  : in(peers.too_few_runs)    ? Unpeered::too_few_runs
                                              : Unpeered::too_few_peers;
}

// The machines of the slower machine's own group, not slower themselves,
// whose series are unreliable: the yardstick it is measured by. (Its own
// series may well be unsteady: often that is why it is slow.)
std::vector<std::size_t> unreliable_peers(const DrainPlan &plan,
                                          const PeerComparison &slower) {
  const RankReport &ranking = *plan.ranking;
  std::vector<std::size_t> held_by;
  for (const std::size_t k : ranking.peers.groups[slower.group].machines) {
    // The slower machine is in this list too, so this test also leaves out its own series.
    const bool named = std::any_of(
        ranking.peers.slower.begin(), ranking.peers.slower.end(),
        [k](const PeerComparison &other) { return other.machine == k; });
    if (!named && unreliable(ranking.machines[k].report))
      held_by.push_back(k);
  }
  return held_by;
}

// The first reason to hold a slower node but the share, if any.
std::optional<NodeReason> held_slower(const DrainPlan &plan, NodePlan &node,
                                      std::int64_t newest) {
  // judge_nodes must have set the comparison. The order of the tests decides which reason is
  // reported: a node already out of service returns before its peers are looked at, so its held_by
  // stays as it was.
  const PeerComparison &slower = *node.comparison;
  if (out_of_service(node.state))
    return NodeReason::out_of_service;
  node.held_by = unreliable_peers(plan, slower);
  if (!node.held_by.empty())
    return NodeReason::unreliable_peers;
  // Age is measured against the newest series of the plan, not the clock, and a series exactly 24
  // hours older still passes.
  if (newest - plan.dates[slower.machine] > far_apart_seconds)
    return NodeReason::stale;
  if (plan.ranking->peers.groups[slower.group].different_programs)
    return NodeReason::different_programs;
  return std::nullopt;
}

// Slower nodes held by nothing else drained, slowest first, while no more
// than the share would be out of service.
void drain_within_share(DrainPlan &plan, std::vector<std::size_t> candidates) {
  // A lower ratio is slower, so 0.7 goes before 0.9; equal ratios keep the order in which the
  // nodes were listed.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [&plan](std::size_t a, std::size_t b) {
                     return plan.nodes[a].comparison->overall.ratio <
                            plan.nodes[b].comparison->overall.ratio;
                   });
  for (const std::size_t k : candidates) {
    NodePlan &node = plan.nodes[k];
    // The 1 is this candidate. With most_out 3 and one node already out, two are drained and the
    // third is refused; the loop goes on so that each later candidate gets its reason too.
    if (plan.out_of_service + plan.drains + 1 > plan.most_out) {
      node.reason = NodeReason::most_share;
      continue;
    }
    node.action = NodeAction::drain;
    node.reason = NodeReason::slower;
    ++plan.drains;
  }
}

// Needs the ranking and at least one series, since the newest date is read through max_element.
// Each node with a series gets a new reason here, which replaces a left_out reason set before.
void judge_nodes(DrainPlan &plan) {
  std::unordered_map<std::string, std::size_t> machine_of;
  for (std::size_t k = 0; k < plan.series.size(); ++k)
    machine_of.emplace(plan.ranking->machines[k].name, k);
  // The pointers lead into the ranking's own list, which must not change while they are in use.
  std::unordered_map<std::size_t, const PeerComparison *> slower_of;
  for (const PeerComparison &comparison : plan.ranking->peers.slower)
    slower_of.emplace(comparison.machine, &comparison);
  const std::int64_t newest =
      *std::max_element(plan.dates.begin(), plan.dates.end());
  std::vector<std::size_t> candidates;
  for (std::size_t n = 0; n < plan.nodes.size(); ++n) {
    NodePlan &node = plan.nodes[n];
    // A node without a series keeps the action and reason it came with.
    const auto machine = machine_of.find(node.node);
    if (machine == machine_of.end())
      continue;
    node.machine = machine->second;
    const auto slower = slower_of.find(machine->second);
    if (slower == slower_of.end()) {
      place_unnamed(plan.ranking->peers, machine->second, node);
      continue;
    }
    node.comparison = *slower->second;
    node.peers =
        plan.ranking->peers.groups[slower->second->group].machines.size() - 1;
    if (const std::optional<NodeReason> held = held_slower(plan, node, newest))
      node.reason = *held;
    else
      candidates.push_back(n);
  }
  drain_within_share(plan, std::move(candidates));
}

} // namespace

// The whole text is compared, upper and lower case distinct, so a state spelled any other way
// counts as in service.
bool out_of_service(const std::string &state) {
  constexpr std::array<std::string_view, 7> out = {
      "drain", "drng", "drained", "down", "fail", "failg", "maint"};
  return std::find(out.begin(), out.end(), state) != out.end();
}

bool unreliable(const SeriesReport &report) {
  return std::any_of(report.warnings.begin(), report.warnings.end(),
                     [](const Warning &warning) {
                       // A wide interval counts only where runs_needed is 0; any other wide
                       // interval does not make the series unreliable by itself.
                       if (const auto *wide =
                               std::get_if<WideInterval>(&warning))
                         return wide->runs_needed == 0;
                       return std::holds_alternative<FewRuns>(warning) ||
                              std::holds_alternative<Interrupted>(warning);
                     });
}

DrainPlan plan_drains(const std::vector<ListedNode> &listed,
                      VouchedResults vouched, const DrainSettings &settings) {
  DrainPlan plan;
  plan.settings = settings;
  plan.nodes = nodes_once(listed);
  // Counted after the lines are merged, so a node listed several times uses up the share once;
  // nodes without a series count as well.
  for (const NodePlan &node : plan.nodes)
    if (out_of_service(node.state))
      ++plan.out_of_service;
  // A fraction of a node allows nothing more: of 25 nodes, a share of 10 lets 2 be out, and of 9
  // nodes none.
  plan.most_out = plan.nodes.size() * settings.most_share / 100;
  plan.left_out = std::move(vouched.left_out);
  // Entries without a node name cannot be matched and stay only in plan.left_out; of several for
  // one node, the first is the one it refers to.
  std::unordered_map<std::string, std::size_t> left_out_of;
  for (std::size_t k = 0; k < plan.left_out.size(); ++k)
    if (!plan.left_out[k].node.empty())
      left_out_of.emplace(plan.left_out[k].node, k);
  for (NodePlan &node : plan.nodes)
    if (const auto found = left_out_of.find(node.node);
        found != left_out_of.end()) {
      node.reason = NodeReason::left_out;
      node.left_out = found->second;
    }
  std::vector<std::string> names;
  // Names, dates and series are filled in step, since later code uses one index for all three.
  for (VouchedSeries &one : vouched.series) {
    names.push_back(one.node);
    plan.dates.push_back(one.date);
    plan.series.push_back(std::move(one.series));
  }
  // Without a series the ranking stays unset and nothing is drained, but the counts and the
  // left-out reasons are already in the plan.
  if (plan.series.empty())
    return plan;
  plan.ranking = rank_machines(plan.series, names, 0,
                               settings.smallest_slowdown, settings.jobs);
  judge_nodes(plan);
  return plan;
}

// The ranking is tested first because it is unset when there were no series. Slower machines count
// whether their nodes are drained, held or not listed at all.
bool finds_slower(const DrainPlan &plan) {
  return plan.ranking && !plan.ranking->peers.slower.empty();
}

} // namespace complex32dynamic_stats
