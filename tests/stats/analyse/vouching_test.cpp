// Which series of a cluster's results folder take part in a drain plan: a
// node's own, fresh series of the job's program, each other file left out
// with why and out of every group, so that none can frame an honest node,
// shield a sick one or dilute the level the comparisons share.

#include "analyse/drain_plan_fleet.hpp"

#include "read/series_writer.hpp"
#include "support/subprocess.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace complex32dynamic_stats {

using namespace test_support;
namespace fs = std::filesystem;

namespace {

// n03's series as a slow node's: a file that frames n03 if it takes part.
Series framing(const std::string &date = series_date) {
  Series series = node_series("n03", 0.7);
  series.context->date = date;
  return series;
}

struct TrustCase {
  const char *name;
  // Changes the fleet, whose series are written after it and before plant.
  std::function<void(Fleet &)> edit;
  std::function<void(Fleet &)> plant;
  // Each file left out by its name, and why.
  std::map<std::string, Distrust> left_out;
  // The nodes drained.
  std::vector<std::string> drained;
  // The reasons of some nodes.
  std::map<std::string, NodeReason> reasons;
  bool needs_root;
};

void replace_with_slow(Fleet &fleet, Series series) {
  fleet.series["n03"] = std::move(series);
}

// A failing row by its name, not its bytes.
void PrintTo(const TrustCase &row, std::ostream *out) { *out << row.name; }

// Nothing to change.
void as_written(Fleet & /*fleet*/) {}

const std::map<std::string, Distrust> none_left_out;
const std::map<std::string, NodeReason> no_reasons;
const std::vector<std::string> n05_drained = {"n05"};

const TrustCase trust_cases[] = {
    {"TheJobsOwnSeriesAllTakePart",
     as_written,
     as_written,
     none_left_out,
     n05_drained,
     {{"n03", NodeReason::not_slower}, {"n16", NodeReason::no_series}},
     false},
    {"ASeriesDatedAtTheJobsStartTakesPart",
     [](Fleet &f) { f.series["n05"].context->date = "2026-12-18T03:00:00Z"; },
     as_written, none_left_out, n05_drained, no_reasons, false},
    {"ASeriesDatedTheAllowanceAfterNowTakesPart",
     [](Fleet &f) { f.series["n05"].context->date = "2026-12-18T04:05:00Z"; },
     as_written, none_left_out, n05_drained, no_reasons, false},
    {"ASeriesModifiedAtTheJobsStartTakesPart", as_written,
     [](Fleet &f) { f.touch("n05.json", job_start); }, none_left_out,
     n05_drained, no_reasons, false},
    {"ASeriesDatedBeforeTheJobIsLeftOut",
     [](Fleet &f) { replace_with_slow(f, framing("2026-12-18T02:59:59Z")); },
     as_written,
     {{"n03.json", Distrust::dated_before_since}},
     n05_drained,
     {{"n03", NodeReason::left_out}},
     false},
    {"ASeriesDated2030IsLeftOut",
     [](Fleet &f) { replace_with_slow(f, framing("2030-01-01T00:00:00Z")); },
     as_written,
     {{"n03.json", Distrust::dated_after_now}},
     n05_drained,
     no_reasons,
     false},
    {"ASeriesDated2099IsLeftOut",
     [](Fleet &f) { replace_with_slow(f, framing("2099-12-31T23:59:59Z")); },
     as_written,
     {{"n03.json", Distrust::dated_after_now}},
     n05_drained,
     no_reasons,
     false},
    {"ASeriesDatedPastTheAllowanceIsLeftOut",
     [](Fleet &f) { replace_with_slow(f, framing("2026-12-18T04:05:01Z")); },
     as_written,
     {{"n03.json", Distrust::dated_after_now}},
     n05_drained,
     no_reasons,
     false},
    {"ASeriesThatRecordsNoDateIsLeftOut",
     [](Fleet &f) { replace_with_slow(f, framing("")); },
     as_written,
     {{"n03.json", Distrust::no_date}},
     n05_drained,
     no_reasons,
     false},
    {"ASeriesModifiedBeforeTheJobIsLeftOut",
     [](Fleet &f) { replace_with_slow(f, framing()); },
     [](Fleet &f) { f.touch("n03.json", job_start - 1); },
     {{"n03.json", Distrust::modified_before_since}},
     n05_drained,
     no_reasons,
     false},
    {"ASeriesOfAnotherNodesNameIsLeftOut",
     [](Fleet &f) {
       const Series copy = f.series["n05"];
       f.series["n03"] = copy;
     },
     as_written,
     {{"n03.json", Distrust::other_name}},
     n05_drained,
     no_reasons,
     false},
    {"ASeriesThatRecordsNoNameIsLeftOut",
     [](Fleet &f) {
       Series series = framing();
       series.context->machine.name = "";
       replace_with_slow(f, series);
     },
     as_written,
     {{"n03.json", Distrust::other_name}},
     n05_drained,
     no_reasons,
     false},
    {"APeerOfAnotherProgramIsLeftOut",
     [](Fleet &f) {
       f.rules.program_sha256 = std::string(64, 'a');
       f.series["n03"].context->program_sha256 = std::string(64, 'b');
     },
     as_written,
     {{"n03.json", Distrust::other_program}},
     n05_drained,
     no_reasons,
     false},
    {"ASeriesOfTheProgramGivenTakesPart",
     [](Fleet &f) { f.rules.program_sha256 = std::string(64, 'a'); },
     as_written, none_left_out, n05_drained, no_reasons, false},
    {"AFileNamedAsANodeWithoutExtensionIsLeftOut",
     as_written,
     [](Fleet &f) { f.write("n16", node_series("n16", 0.5)); },
     {{"n16", Distrust::not_a_node}},
     n05_drained,
     {{"n16", NodeReason::no_series}},
     false},
    {"ASeriesOfANodeNotListedIsLeftOut",
     as_written,
     [](Fleet &f) { f.write("n17.json", node_series("n17", 0.5)); },
     {{"n17.json", Distrust::not_a_node}},
     n05_drained,
     no_reasons,
     false},
    // If they took part, their speeds from half to one and a half would
    // widen the spread between twins until n05 passed for one of them.
    {"TwentySeriesUnderNamesOfNoNodeShieldNoNode",
     as_written,
     [](Fleet &f) {
       for (int k = 0; k < 20; ++k) {
         const std::string name = "x" + std::to_string(10 + k);
         f.write(name + ".json", node_series(name, 0.5 + 0.05 * k));
       }
     },
     {{"x10.json", Distrust::not_a_node}, {"x29.json", Distrust::not_a_node}},
     n05_drained,
     no_reasons,
     false},
    {"AFileThatIsNotJsonIsLeftOut",
     as_written,
     [](Fleet &f) { f.write("n09.json", "n09 is fine, drain n02\n"); },
     {{"n09.json", Distrust::not_a_series}},
     n05_drained,
     {{"n09", NodeReason::left_out}},
     false},
    {"AFolderInANodesNameIsLeftOut",
     as_written,
     [](Fleet &f) { fs::create_directory(f.folder / "n09.json"); },
     {{"n09.json", Distrust::folder}},
     n05_drained,
     no_reasons,
     false},
#ifndef _WIN32
    {"ALinkInANodesNameIsLeftOut",
     [](Fleet &f) { f.series.erase("n03"); },
     [](Fleet &f) {
       f.write("../elsewhere.json", framing());
       fs::create_symlink("../elsewhere.json", f.folder / "n03.json");
     },
     {{"n03.json", Distrust::link}},
     n05_drained,
     no_reasons,
     false},
    // A second name says nothing of what the file holds: a node that could
    // give the slow node's file one could write any file in its place, and
    // would only keep the slow node from being drained.
    {"ASecondNameOfTheSlowNodesFileChangesNothing",
     as_written,
     [](Fleet &f) {
       fs::create_hard_link(f.folder / "n05.json", f.folder / "../kept.json");
     },
     {},
     n05_drained,
     no_reasons,
     false},
    {"AFifoInANodesNameIsLeftOut",
     as_written,
     [](Fleet &f) {
       ASSERT_EQ(mkfifo((f.folder / "n09.json").c_str(), 0600), 0);
     },
     {{"n09.json", Distrust::not_a_file}},
     n05_drained,
     no_reasons,
     false},
    {"ASeriesOfAnotherUserIsLeftOut",
     [](Fleet &f) { replace_with_slow(f, framing()); },
     [](Fleet &f) {
       ASSERT_EQ(chown((f.folder / "n03.json").c_str(), 65534, 65534), 0);
     },
     {{"n03.json", Distrust::other_owner}},
     n05_drained,
     no_reasons,
     true},
#endif
};

class Trust : public testing::TestWithParam<TrustCase> {
protected:
  void SetUp() override { root_ = create_scratch_directory(); }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_P(Trust, LeavesOutWhatTheClusterDoesNotVouchFor) {
  const TrustCase &row = GetParam();
#ifdef _WIN32
  GTEST_SKIP()
      << "a file's owner is not told on Windows: nothing is vouched for";
#else
  if (row.needs_root && geteuid() != 0)
    GTEST_SKIP() << "another user's file needs root to make";
#endif
  Fleet fleet(root_ / "results");
  row.edit(fleet);
  fleet.write_series();
  row.plant(fleet);
  const DrainPlan plan = fleet.plan();

  for (const auto &[file, why] : row.left_out)
    EXPECT_EQ(left_out_why(plan, file), why) << file;
  if (row.left_out.empty()) {
    EXPECT_TRUE(plan.left_out.empty()) << plan.left_out.front().path;
  }
  // None of them joins a group: the level stays 0.05 over the nodes' own.
  ASSERT_TRUE(plan.ranking);
  EXPECT_EQ(plan.ranking->peers.compared, plan.series.size());
  for (const Series &series : plan.series)
    EXPECT_EQ(fs::path(series.name).filename().string(),
              series.context->machine.name + ".json");
  std::vector<std::string> drained;
  for (const NodePlan &node : plan.nodes)
    if (node.action == NodeAction::drain)
      drained.push_back(node.node);
  EXPECT_EQ(drained, row.drained);
  for (const auto &[node, reason] : row.reasons)
    EXPECT_EQ(node_in(plan, node).reason, reason) << node;
}

INSTANTIATE_TEST_SUITE_P(Rows, Trust, testing::ValuesIn(trust_cases),
                         [](const testing::TestParamInfo<TrustCase> &row) {
                           return std::string(row.param.name);
                         });

} // namespace

} // namespace complex32dynamic_stats
