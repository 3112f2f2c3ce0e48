// The drain plan's rules over the series vouched for: the node slower than
// its peers drained, held for its state, its own group's unreliable
// series (named), its date and its programs, the share of nodes out at
// once, slowest first; the nodes without peers listed too.

#include "analyse/drain_plan_fleet.hpp"

#include "support/subprocess.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

using namespace test_support;
namespace fs = std::filesystem;

namespace {

// The processor's name is what sets this node apart from the rest of the fleet: rows use it to
// build a second group, or a group of one, beside the one n05 is measured in.
Series other_processor(const std::string &node, std::size_t runs = 30) {
  Series series = node_series(node, 1.3, runs);
  series.context->machine.cpu = "Epyc";
  return series;
}

// Changes each line that carries the name and adds none, so a name the fleet does not list leaves
// it as it was, without a failure here.
void set_state(Fleet &fleet, const std::string &node, const char *state) {
  for (ListedNode &listed : fleet.listed)
    if (listed.name == node)
      listed.state = state;
}

// One row: a change to a fresh fleet and what the plan must then say. The fields differ in
// strictness: drained is compared whole, reasons only for the nodes it names, held_by for each
// node of the plan.
struct PlanCase {
  const char *name;
  // Runs before the series are written to disk, so it may change series, listed states, settings
  // and rules alike.
  std::function<void(Fleet &)> edit;
  // In the order of the plan's nodes, not by slowness: where both go, n02 stands before the slower
  // n05.
  std::vector<std::string> drained;
  // A node left out here is not checked for its reason.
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
// Defined above the table on purpose: the rows copy these two vectors while the program starts,
// and within one source file such objects are built in the order they are written.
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
       // Three runs are what holds n05 when they are n03's; here they belong to the other group,
       // whose two further nodes give n09 peers, so it is judged rather than left without any.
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
       // Without this the interrupted series would join n05's group and hold it, as n03's does.
       alone.context->machine.cpu = "Epyc";
       f.series["n09"] = alone;
     },
     n05_drained,
     {{"n09", NodeReason::no_peers}},
     {}},
    {"TheSlowerNodesOwnUnsteadinessHoldsNothing",
     [](Fleet &f) {
       // Still slow, but now interrupted as well: a node's own series is not among those that can
       // hold it, only its peers' are.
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
       // A second line for n12, the first left as it was. The limit is 1 whether 16 names or 17
       // lines are counted (1.6 or 1.7, rounded down), and n12 uses it up.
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
       // Slower than its peers too, but less so than n05, which goes first when there is room for
       // one.
       f.series["n02"] = node_series("n02", 0.85);
       f.settings.most_share = 20;
     },
     {"n02", "n05"},
     {},
     {}},
    {"ASeriesMoreThanADayOlderThanTheNewestIsHeld",
     [](Fleet &f) {
       // Moves the earliest date accepted back by three days, so that the older series still
       // reaches the plan and is held there, not left out beforehand.
       f.rules.since = job_start - std::int64_t{3} * 86400;
       // One second earlier than in the next row, which is enough to turn a drain into a hold.
       f.series["n05"].context->date = "2026-12-17T03:09:59Z";
     },
     none_drained,
     {{"n05", NodeReason::stale}},
     {}},
    {"ASeriesADayOlderThanTheNewestIsDrained",
     [](Fleet &f) {
       f.rules.since = job_start - std::int64_t{3} * 86400;
       // The limit itself still counts as fresh.
       f.series["n05"].context->date = "2026-12-17T03:10:00Z";
     },
     n05_drained,
     {},
     {}},
    {"AGroupOfDifferentProgramsIsHeld",
     [](Fleet &f) {
       // Only n02's programs differ, yet n05 is the one held: the group must agree as a whole
       // before a node in it is drained.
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
  // Runs after a skipped or failed body too, so no row leaves its folder behind.
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_P(Plan, DrainsOrHoldsEachNodeByTheRules) {
#ifdef _WIN32
  // Returns from the body at once; what follows is still compiled on Windows, but not run.
  GTEST_SKIP()
      << "a file's owner is not told on Windows: nothing is vouched for";
#endif
  const PlanCase &row = GetParam();
  Fleet fleet(root_ / "results");
  // The edit must come before the write, and the write before the plan, or the plan would not see
  // the row's change.
  row.edit(fleet);
  fleet.write_series();
  const DrainPlan plan = fleet.plan();
  // Ends the row here, since a series left out would change the groups and make the checks below
  // misleading. The path is read only on failure, when the list has a first element.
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
    // A hold keeps positions in the ranking's machines, not names, so they are looked up there
    // before they are compared.
    for (const std::size_t k : node.held_by)
      held_by.push_back(plan.ranking->machines[k].name);
    const auto wanted = row.held_by.find(node.node);
    // A node the row does not mention must be held by no one, so a stray name on any node fails
    // the row.
    EXPECT_EQ(held_by, wanted == row.held_by.end() ? std::vector<std::string>{}
                                                   : wanted->second)
        << node.node;
  }
  // Exit status 3 of drain-plan: some node slower, drained or held.
  const bool slower = std::string(row.name) != "NoNodeSlowerDrainsNone";
  // A hold counts as much as a drain: with a share of 0 nothing is drained, yet n05 is still found
  // slower. The one exception is told by its row's name, so renaming that row means changing the
  // string above.
  EXPECT_EQ(finds_slower(plan), slower);
}

INSTANTIATE_TEST_SUITE_P(Rows, Plan, testing::ValuesIn(plan_cases),
                         [](const testing::TestParamInfo<PlanCase> &row) {
                           // Becomes part of the test's name, so each row's name must be unique
                           // and made of letters, digits and underscores.
                           return std::string(row.param.name);
                         });

} // namespace

} // namespace complex32dynamic_stats
