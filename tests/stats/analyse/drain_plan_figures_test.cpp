// The drain plan's figures and words it stands on: a node's ratio to its
// peers and the share's count worked out by hand, which series are
// unreliable, which states take no jobs, and a crowd of series under names
// of no node, which leaves the level the comparisons share as it was.

#include "analyse/drain_plan_fleet.hpp"

#include "analyse/analysis.hpp"
#include "read/series_writer.hpp"
#include "support/subprocess.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace complex32dynamic_stats {

using namespace test_support;
namespace fs = std::filesystem;

namespace {

// The figures a node is drained for, n05's speed over its peers' exactly,
// and the share: 16 nodes at 10 %, 1 out at most.
TEST(DrainPlan, GivesEachNodeItsFiguresAgainstItsPeers) {
#ifdef _WIN32
  GTEST_SKIP()
      << "a file's owner is not told on Windows: nothing is vouched for";
#endif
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

// Three thousand series of twins under names of no node: were they ranked,
// the level of each comparison would be 0.05/3008, not 0.05/8.
TEST(ThreeThousandUnrelatedSeries, NeitherDiluteTheLevelNorJoinAGroup) {
#ifdef _WIN32
  GTEST_SKIP()
      << "a file's owner is not told on Windows: nothing is vouched for";
#endif
  const fs::path root = create_scratch_directory();
  Fleet fleet(root / "results");
  fleet.write_series();
  const std::string twin = series_file_text(node_series("u"));
  for (int k = 0; k < 3000; ++k)
    fleet.write("u" + std::to_string(k) + ".json", twin);
  const DrainPlan plan = fleet.plan();
  fs::remove_all(root);
  EXPECT_EQ(plan.left_out.size(), 3000u);
  ASSERT_TRUE(plan.ranking);
  EXPECT_EQ(plan.ranking->peers.compared, 8u);
  EXPECT_DOUBLE_EQ(plan.ranking->peers.tail, 0.05 / 8);
  EXPECT_EQ(node_in(plan, "n05").action, NodeAction::drain);
}

} // namespace

} // namespace complex32dynamic_stats
