// drain-plan end to end: its exit statuses, the files left out named on
// standard error up to a screenful, and the input it turns away.

#include "analyse/dates.hpp"
#include "read/series_writer.hpp"
#include "support/series_builder.hpp"
#include "support/stats_tool.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

using namespace test_support;

namespace {

// Lays out a list of eight idle nodes, n1 to n8, and a start time an hour back. Tests add the
// nodes' series with write_node and then call plan, which reads both from the same folder.
class DrainPlanCommand : public StatsTool {
protected:
  // An override replaces the base's set-up, so it is called here, before the first write.
  void SetUp() override {
    StatsTool::SetUp();
    // Read once, so that the times derived from it keep their distances however long a test takes.
    now_ = static_cast<std::int64_t>(std::time(nullptr));
    since_ = utc_date_text(now_ - 3600);
    std::string nodes;
    for (int k = 1; k <= 8; ++k)
      nodes += "n" + std::to_string(k) + " idle\n";
    write("nodes", nodes);
  }

  // Node n's series, its runs taking seconds each, begun ten minutes into
  // the job.
  void write_node(int n, double seconds) const {
    // Twelve equal runs: a node's figures have no spread, and nodes differ only by the seconds
    // given.
    Series series =
        recorded_series(std::vector<RunFigures>(12, run_taking(seconds)));
    // The name inside the series, the file's name and the entry in the list must agree: n5 is in
    // results/n5.json.
    series.context->machine.name = "n" + std::to_string(n);
    // 3000 seconds ago against a start 3600 seconds ago: 600 seconds into the job, and still in
    // the past.
    series.context->date = utc_date_text(now_ - 3000);
    write("results/n" + std::to_string(n) + ".json", series_file_text(series));
  }

  // Extra arguments go after the required ones, so a test states only what it varies.
  ChildResult plan(std::vector<std::string> more = {}) const {
    std::vector<std::string> arguments = {"drain-plan", "results", "--nodes",
                                          "nodes",      "--since", since_};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return stats(arguments);
  }

  std::int64_t now_ = 0;
  std::string since_;
};

TEST_F(DrainPlanCommand, EndsWithThreeWhenANodeIsSlowerThanItsPeers) {
#ifdef _WIN32
  // Returns from the test at once, so nothing below runs on Windows.
  GTEST_SKIP()
      << "a file's owner is not told on Windows: nothing is vouched for";
#endif
  for (int k = 1; k <= 8; ++k)
    write_node(k, k == 5 ? 0.00125 : 0.001);
  const ChildResult slower = plan({"--format", "csv", "--most-share", "20"});
  EXPECT_EQ(slower.exit_code, 3) << slower.error;
  // n5 needs 0.00125 s where the other 7 need 0.001 s, so its rate is 0.001 / 0.00125 = 0.8 of
  // theirs.
  EXPECT_NE(slower.output.find("\nn5,idle,drain,slower,7,0.8"),
            std::string::npos)
      << slower.output;
  EXPECT_EQ(slower.error, "");
  // Replaces n5's file with one as fast as the rest, so the same folder now gives status 0.
  write_node(5, 0.001);
  const ChildResult none = plan();
  EXPECT_EQ(none.exit_code, 0) << none.error;
  EXPECT_NE(none.output.find("Plan: drain none of the 8 nodes listed"),
            std::string::npos)
      << none.output;
}

TEST_F(DrainPlanCommand, NamesTheFilesLeftOutUpToAScreenful) {
#ifdef _WIN32
  GTEST_SKIP()
      << "a file's owner is not told on Windows: nothing is vouched for";
#endif
  for (int k = 1; k <= 8; ++k)
    write_node(k, 0.001);
  // No node in the list is called stray0 to stray24, so the names alone rule these files out.
  for (int k = 0; k < 25; ++k)
    write("results/stray" + std::to_string(k) + ".json", "{}");
  const ChildResult result = plan();
  EXPECT_EQ(result.exit_code, 0) << result.error;
  const std::string head = "complex32dynamic-stats: left out results";
  // The head includes the folder's name, so the closing line, which goes on with a number, is not
  // counted: 20 files named, then 25 - 20 = 5 more.
  EXPECT_EQ(occurrences(result.error, head), 20u) << result.error;
  // A bare \n is enough, as the test is skipped on Windows.
  EXPECT_TRUE(result.error.ends_with(
      "complex32dynamic-stats: left out 5 more files; the plan names each\n"))
      << result.error;
  // The plan itself names every one.
  EXPECT_EQ(occurrences(result.output, ": not named NODE.json for a node "
                                       "of the list"),
            25u);
}

// Needs no skip on Windows: these refusals do not depend on who owns a file.
TEST_F(DrainPlanCommand, RefusesWhatItCannotUse) {
  write_node(1, 0.001);
  write("not-a-folder", "");
  // The second line lacks a state, hence the 2 in the message.
  write("bad-nodes", "n1 idle\nn2\n");
  // A full hour ahead, so the time cannot pass while the rows run.
  const std::string later = utc_date_text(now_ + 3600);
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // Arguments are spelt out in full because plan always adds --nodes and --since, which the first
  // two rows must leave out.
  const Case cases[] = {
      {{"drain-plan", "results", "--nodes", "nodes"}, "--since is required"},
      {{"drain-plan", "results", "--since", since_}, "--nodes is required"},
      {{"drain-plan", "results", "--nodes", "nodes", "--since", "yesterday"},
       "--since: must be a date and time in UTC as 2026-12-18T03:00:00Z"},
      {{"drain-plan", "results", "--nodes", "nodes", "--since", later},
       "--since: " + later + " lies after now"},
      {{"drain-plan", "results", "--nodes", "bad-nodes", "--since", since_},
       "bad-nodes:2: not a node and its state"},
      {{"drain-plan", "missing", "--nodes", "nodes", "--since", since_},
       "missing: no such folder"},
      {{"drain-plan", "not-a-folder", "--nodes", "nodes", "--since", since_},
       "not-a-folder: not a folder"},
      {{"drain-plan", "results", "--nodes", "nodes", "--since", since_,
        "--program", "missing-program"},
       "missing-program: cannot be read"},
      {{"drain-plan", "results", "--nodes", "nodes", "--since", since_,
        "--most-share", "101"},
       "must be a whole number from 0 to 100, not 101"},
  };
  for (const Case &row : cases)
    expect_refused(row.arguments, row.message);
}

} // namespace

} // namespace complex32dynamic_stats
