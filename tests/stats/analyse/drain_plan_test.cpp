// The drain plan's rules over the series vouched for: the node slower than
// its peers drained, held for its state, its own group's unreliable
// series (named), its date and its programs, the share of nodes out at
// once, slowest first; the nodes without peers listed too.

#include "analyse/drain_plan_fleet.hpp"

#include "analyse/analysis.hpp"
#include "support/subprocess.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace complex32dynamic_stats {

using namespace test_support;
namespace fs = std::filesystem;

namespace {

// A series whose runs fall in two clusters, one twice as fast as the
// other: its median's interval spans both, a third of the median either
// side, which 30 runs x (0.33 / 0.05)^2 = 1334 runs would bring within 5 %,
// more than the 1000 a warning advises: unstable. Of 12 runs, 534 would:
// a wide interval, which more runs mend.
Series two_cluster_series(const std::string &node, std::size_t runs) {
  Series series = node_series(node, 1, runs);
  const Series fast = node_series(node, 2, runs);
  for (std::size_t k = 0; k < series.runs.size(); k += 2)
    series.runs[k] = fast.runs[k];
  return series;
}

Series unstable_series(const std::string &node) {
  return two_cluster_series(node, 30);
}

Series interrupted_series(const std::string &node) {
  Series series = node_series(node);
  series.context->interrupted = true;
  series.context->runs_requested = 40;
  return series;
}

Series other_processor(const std::string &node, std::size_t runs = 30) {
  Series series = node_series(node, 1.3, runs);
  series.context->machine.cpu = "Epyc";
  return series;
}

void set_state(Fleet &fleet, const std::string &node, const char *state) {
  for (ListedNode &listed : fleet.listed)
    if (listed.name == node)
      listed.state = state;
}

struct PlanCase {
  const char *name;
  std::function<void(Fleet &)> edit;
  std::vector<std::string> drained;
  std::map<std::string, NodeReason> reasons;
  // The machines a hold names, by node.
  std::map<std::string, std::vector<std::string>> held_by;
};

// A failing row by its name, not its bytes.
void PrintTo(const PlanCase &row, std::ostream *out) { *out << row.name; }

// Nothing to change.
void as_written(Fleet & /*fleet*/) {}

using Reasons = std::map<std::string, NodeReason>;
using HeldBy = std::map<std::string, std::vector<std::string>>;
const std::vector<std::string> none_drained;
const std::vector<std::string> n05_drained = {"n05"};

const PlanCase plan_cases[] = {
    {"TheSlowerNodeIsDrained",
     as_written,
     n05_drained,
     {{"n05", NodeReason::slower},
      {"n01", NodeReason::not_slower},
      {"n09", NodeReason::no_series}},
     {}},
    {"APeersThreeRunSeriesHoldsItsGroup",
     [](Fleet &f) { f.series["n03"] = node_series("n03", 1, 3); },
     none_drained,
     {{"n05", NodeReason::unreliable_peers}},
     {{"n05", {"n03"}}}},
    {"AnInterruptedPeerHoldsItsGroup",
     [](Fleet &f) { f.series["n03"] = interrupted_series("n03"); },
     none_drained,
     {{"n05", NodeReason::unreliable_peers}},
     {{"n05", {"n03"}}}},
    {"AnUnstablePeerHoldsItsGroup",
     [](Fleet &f) { f.series["n03"] = unstable_series("n03"); },
     none_drained,
     {{"n05", NodeReason::unreliable_peers}},
     {{"n05", {"n03"}}}},
    {"AThreeRunSeriesOfAnotherProcessorHoldsNothing",
     [](Fleet &f) {
       f.series["n09"] = other_processor("n09", 3);
       f.series["n10"] = other_processor("n10");
       f.series["n11"] = other_processor("n11");
     },
     n05_drained,
     {{"n09", NodeReason::not_slower}},
     {}},
    {"AnInterruptedSeriesOfAnotherProcessorHoldsNothing",
     [](Fleet &f) {
       Series alone = interrupted_series("n09");
       alone.context->machine.cpu = "Epyc";
       f.series["n09"] = alone;
     },
     n05_drained,
     {{"n09", NodeReason::no_peers}},
     {}},
    {"TheSlowerNodesOwnUnsteadinessHoldsNothing",
     [](Fleet &f) {
       Series own = node_series("n05", 0.8);
       own.context->interrupted = true;
       own.context->runs_requested = 40;
       f.series["n05"] = own;
     },
     n05_drained,
     {},
     {}},
    {"ASlowerNodeDrainedAlreadyIsHeld",
     [](Fleet &f) { set_state(f, "n05", "drain"); },
     none_drained,
     {{"n05", NodeReason::out_of_service}},
     {}},
    {"ASlowerNodeDownAlreadyIsHeld",
     [](Fleet &f) { set_state(f, "n05", "down"); },
     none_drained,
     {{"n05", NodeReason::out_of_service}},
     {}},
    // 16 nodes at 10 %: 1 at most, the one down already.
    {"ANodeDownAlreadyCountsAgainstTheShare",
     [](Fleet &f) { set_state(f, "n12", "down"); },
     none_drained,
     {{"n05", NodeReason::most_share}},
     {}},
    {"ANodeListedTwiceIsOutWhereEitherLineSaysSo",
     [](Fleet &f) {
       f.listed.push_back({"n12", "maint"});
     },
     none_drained,
     {{"n05", NodeReason::most_share}},
     {}},
    {"AShareOfNoneDrainsNone",
     [](Fleet &f) { f.settings.most_share = 0; },
     none_drained,
     {{"n05", NodeReason::most_share}},
     {}},
    // 16 nodes at 6 %: 0 at most; at 7 %, 1.
    {"AShareRoundsDown",
     [](Fleet &f) { f.settings.most_share = 6; },
     none_drained,
     {{"n05", NodeReason::most_share}},
     {}},
    {"AShareOfSevenPerCentDrainsOne",
     [](Fleet &f) { f.settings.most_share = 7; },
     n05_drained,
     {},
     {}},
    {"TheShareDrainsTheSlowestFirst",
     [](Fleet &f) { f.series["n02"] = node_series("n02", 0.85); },
     n05_drained,
     {{"n02", NodeReason::most_share}},
     {}},
    // 16 nodes at 20 %: 3 at most.
    {"AWiderShareDrainsBoth",
     [](Fleet &f) {
       f.series["n02"] = node_series("n02", 0.85);
       f.settings.most_share = 20;
     },
     {"n02", "n05"},
     {},
     {}},
    {"ASeriesMoreThanADayOlderThanTheNewestIsHeld",
     [](Fleet &f) {
       f.rules.since = job_start - 3 * 86400;
       f.series["n05"].context->date = "2026-12-17T03:09:59Z";
     },
     none_drained,
     {{"n05", NodeReason::stale}},
     {}},
    {"ASeriesADayOlderThanTheNewestIsDrained",
     [](Fleet &f) {
       f.rules.since = job_start - 3 * 86400;
       f.series["n05"].context->date = "2026-12-17T03:10:00Z";
     },
     n05_drained,
     {},
     {}},
    {"AGroupOfDifferentProgramsIsHeld",
     [](Fleet &f) {
       f.series["n02"].context->program_sha256 = std::string(64, 'b');
     },
     none_drained,
     {{"n05", NodeReason::different_programs}},
     {}},
    {"ANodeAloneWithItsProcessorHasNoPeers",
     [](Fleet &f) { f.series["n09"] = other_processor("n09"); },
     n05_drained,
     {{"n09", NodeReason::no_peers}},
     {}},
    {"ANodeOfOneRunHasNoPeers",
     [](Fleet &f) { f.series["n09"] = node_series("n09", 1, 1); },
     n05_drained,
     {{"n09", NodeReason::no_peers}},
     {}},
    {"NoNodeSlowerDrainsNone",
     [](Fleet &f) { f.series["n05"] = node_series("n05"); },
     none_drained,
     {{"n05", NodeReason::not_slower}},
     {}},
};

class Plan : public testing::TestWithParam<PlanCase> {
protected:
  void SetUp() override { root_ = create_scratch_directory(); }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_P(Plan, DrainsOrHoldsEachNodeByTheRules) {
#ifdef _WIN32
  GTEST_SKIP()
      << "a file's owner is not told on Windows: nothing is vouched for";
#endif
  const PlanCase &row = GetParam();
  Fleet fleet(root_ / "results");
  row.edit(fleet);
  fleet.write_series();
  const DrainPlan plan = fleet.plan();
  ASSERT_TRUE(plan.left_out.empty()) << plan.left_out.front().path;

  std::vector<std::string> drained;
  for (const NodePlan &node : plan.nodes)
    if (node.action == NodeAction::drain)
      drained.push_back(node.node);
  EXPECT_EQ(drained, row.drained);
  EXPECT_EQ(plan.drains, row.drained.size());
  for (const auto &[node, reason] : row.reasons)
    EXPECT_EQ(node_in(plan, node).reason, reason) << node;
  for (const NodePlan &node : plan.nodes) {
    std::vector<std::string> held_by;
    for (const std::size_t k : node.held_by)
      held_by.push_back(plan.ranking->machines[k].name);
    const auto wanted = row.held_by.find(node.node);
    EXPECT_EQ(held_by, wanted == row.held_by.end() ? std::vector<std::string>{}
                                                   : wanted->second)
        << node.node;
  }
  // Exit status 3 of drain-plan: some node slower, drained or held.
  const bool slower = std::string(row.name) != "NoNodeSlowerDrainsNone";
  EXPECT_EQ(finds_slower(plan), slower);
}

INSTANTIATE_TEST_SUITE_P(Rows, Plan, testing::ValuesIn(plan_cases),
                         [](const testing::TestParamInfo<PlanCase> &row) {
                           return std::string(row.param.name);
                         });

// The figures a node is drained for, n05's speed over its peers' exactly,
// and the share: 16 nodes at 10 %, 1 out at most.
TEST(DrainPlan, GivesEachNodeItsFiguresAgainstItsPeers) {
  const fs::path root = create_scratch_directory();
  Fleet fleet(root / "results");
  fleet.write_series();
  const DrainPlan plan = fleet.plan();
  fs::remove_all(root);
  EXPECT_EQ(plan.most_out, 1u);
  EXPECT_EQ(plan.out_of_service, 0u);
  const NodePlan &slower = node_in(plan, "n05");
  ASSERT_TRUE(slower.comparison);
  EXPECT_NEAR(slower.comparison->overall.ratio, 0.8, 1e-12);
  EXPECT_LT(slower.comparison->overall.ratio_interval.high, 1);
  EXPECT_EQ(slower.peers, 7u);
  const NodePlan &healthy = node_in(plan, "n01");
  ASSERT_TRUE(healthy.comparison);
  // Against the mean of n02 to n08 less n05, set aside: 1 exactly.
  EXPECT_NEAR(healthy.comparison->overall.ratio, 1, 1e-12);
  EXPECT_EQ(node_in(plan, "n12").machine, std::nullopt);
}

TEST(DrainPlan, TakesASeriesForUnreliableWhereMoreRunsWouldNotMendIt) {
  EXPECT_TRUE(unreliable(describe_series(unstable_series("n03"))));
  EXPECT_FALSE(unreliable(describe_series(two_cluster_series("n03", 12))));
  EXPECT_TRUE(unreliable(describe_series(node_series("n03", 1, 9))));
  EXPECT_FALSE(unreliable(describe_series(node_series("n03", 1, 10))));
  EXPECT_TRUE(unreliable(describe_series(interrupted_series("n03"))));
  Series varying = node_series("n03");
  varying.context->machine.cpu_governor = "powersave";
  EXPECT_FALSE(unreliable(describe_series(varying)));
}

TEST(DrainPlan, ChecksTheStatesThatTakeNoJobs) {
  for (const char *out :
       {"drain", "drng", "drained", "down", "fail", "failg", "maint"})
    EXPECT_TRUE(out_of_service(out)) << out;
  for (const char *in : {"idle", "mix", "alloc", "comp", "resv", "drai"})
    EXPECT_FALSE(out_of_service(in)) << in;
}

} // namespace

} // namespace complex32dynamic_stats
