// drain-plan's report in every format: a line a node in text, a row a node
// in CSV that no series or file name can break into two, the reasons in
// the words the Slurm script prints, and the JSON programs read.

#include "analyse/drain_plan_fleet.hpp"

#include "report/build/drain_plan.hpp"
#include "report/build/drain_plan_words.hpp"
#include "report/render/formats.hpp"
#include "support/subprocess.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

using namespace test_support;
namespace fs = std::filesystem;

namespace {

class PlanReport : public testing::Test {
protected:
  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "a file's owner is not told on Windows";
#endif
    root_ = create_scratch_directory();
  }
  void TearDown() override { fs::remove_all(root_); }

  // The report of the fleet, changed as given, in the format.
  std::string report(const std::function<void(Fleet &)> &change,
                     const char *format) const {
    Fleet fleet(root_ / "results");
    change(fleet);
    fleet.write_series();
    const DrainPlan plan = fleet.plan();
    return format_named(format).render(
        drain_plan_document(plan, "results", fleet.rules));
  }

  fs::path root_;
};

std::vector<std::string> lines_of(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// A trusted series whose processor's name holds a line end and a quote,
// and a file of the folder whose name holds a line end and what would read
// as a row draining n02.
void hostile_words(Fleet &fleet) {
  for (int k = 1; k <= 8; ++k) {
    Series &series = fleet.series["n0" + std::to_string(k)];
    series.context->machine.cpu = "Xeon\nn02,idle,drain,slower,\"";
  }
  fleet.write("x\nn02,idle,drain,slower,7,0.5,0.4,0.6,x.json", "{}");
}

TEST_F(PlanReport, GivesEachNodeOneRowOfCsvWhateverTheSeriesHold) {
  const std::vector<std::string> lines = lines_of(report(hostile_words, "csv"));
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[0],
            "node,state,action,why,peers,ratio,ratio_ci_low,ratio_ci_high,"
            "reason");
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const std::string node = (k < 10 ? "n0" : "n") + std::to_string(k);
    EXPECT_EQ(lines[k].rfind(node + ",idle,", 0), 0u) << lines[k];
  }
  EXPECT_EQ(lines[5].rfind("n05,idle,drain,slower,7,0.7999", 0), 0u)
      << lines[5];
  EXPECT_NE(lines[5].find(",\"complex32dynamic: 0.80 ["), std::string::npos)
      << lines[5];
  EXPECT_EQ(lines[5].substr(lines[5].size() - 11), "of 7 peers\"");
  EXPECT_EQ(lines[16], "n16,idle,hold,no_series,,,,,no series: no n16.json "
                       "in the results");
}

// A row a node, its reason, too long for a terminal beside the rest, on
// the lines under it: no line passes 80 columns, where a terminal would
// wrap a reason into what reads as a row of its own.
TEST_F(PlanReport, GivesEachNodeARowNoWiderThanATerminal) {
  const std::vector<std::string> lines =
      lines_of(report(hostile_words, "text"));
  const auto header =
      std::find(lines.begin(), lines.end(), "node  state  action");
  ASSERT_NE(header, lines.end());
  const auto n05 =
      std::find_if(header, lines.end(), [](const std::string &line) {
        return line.rfind("n05 ", 0) == 0;
      });
  ASSERT_NE(n05, lines.end());
  EXPECT_EQ(*n05, "n05   idle   drain");
  ASSERT_NE(n05 + 1, lines.end());
  EXPECT_EQ(n05[1].rfind("     complex32dynamic: 0.80 [", 0), 0u) << n05[1];
  for (auto line = header; line != lines.end() && !line->empty(); ++line)
    EXPECT_LE(line->size(), 80u) << *line;
  // The file's name is shown escaped, on one line of its own.
  for (const std::string &line : lines)
    EXPECT_NE(line.rfind("n02,", 0), 0u) << line;
}

TEST_F(PlanReport, SaysWhyEachNodeIsHeld) {
  struct Case {
    const char *node;
    std::function<void(Fleet &)> change;
    // The reason's start, then its end.
    const char *starts;
    const char *ends;
  };
  const Case cases[] = {
      {"n05", [](Fleet &f) { f.settings.most_share = 0; },
       "would make 1 of the 16 nodes drained, more than 0 % (complex32dynamic: "
       "0.80 [",
       "] of 7 peers)"},
      {"n05", [](Fleet &f) { f.listed[4].state = "drain"; },
       "is drained or down already (complex32dynamic: 0.80 [", "] of 7 peers)"},
      {"n05", [](Fleet &f) { f.series["n03"] = node_series("n03", 1, 3); },
       "the series of peers it is measured against are unreliable: n03 (only "
       "3 runs; with fewer than 10 the median's interval is little use); "
       "measure them again (complex32dynamic: 0.80 [",
       "] of 7 peers)"},
      {"n05",
       [](Fleet &f) {
         f.rules.since = job_start - std::int64_t{3} * 86400;
         f.series["n05"].context->date = "2026-12-16T23:00:00Z";
       },
       "was measured on 2026-12-16, more than a day before the newest series "
       "(2026-12-18): measure it again (complex32dynamic: 0.80 [",
       "] of 7 peers)"},
      {"n05",
       [](Fleet &f) {
         f.series["n02"].context->program_sha256 = std::string(64, 'b');
       },
       "ran another program file than some of its peers; measure them all "
       "with one (complex32dynamic: 0.80 [",
       "] of 7 peers)"},
      {"n01", [](Fleet &) {},
       "not slower than its peers (complex32dynamic: 1.00 [", "] of 7 peers)"},
      {"n09",
       [](Fleet &f) {
         f.series["n09"] = node_series("n09");
         f.series["n09"].context->machine.cpu = "Epyc";
       },
       "no peers to be compared with: fewer than 3 nodes of its processor and "
       "processor count",
       "count"},
      {"n09", [](Fleet &f) { f.write("n09.json", "[]"); },
       "no series vouched for: its n09.json: not a series file", "file"},
  };
  for (const Case &row : cases) {
    const nlohmann::json plan =
        nlohmann::json::parse(report(row.change, "json"));
    std::string reason;
    for (const auto &node : plan["nodes"])
      if (node["node"] == row.node)
        reason = node["reason"];
    EXPECT_EQ(reason.rfind(row.starts, 0), 0u) << reason;
    EXPECT_TRUE(reason.ends_with(row.ends)) << reason;
    fs::remove_all(root_ / "results");
  }
}

TEST_F(PlanReport, GivesProgramsTheHoldsAndWhatWasLeftOut) {
  const nlohmann::json plan = nlohmann::json::parse(report(
      [](Fleet &f) {
        f.series["n03"] = node_series("n03", 1, 3);
        f.write("n16", "");
      },
      "json"));
  EXPECT_EQ(plan["since"], "2026-12-18T03:00:00Z");
  EXPECT_EQ(plan["now"], "2026-12-18T04:00:00Z");
  EXPECT_EQ(plan["most_share"], 10);
  EXPECT_EQ(plan["nodes_listed"], 16);
  EXPECT_EQ(plan["most_out"], 1);
  EXPECT_EQ(plan["drains"], 0);
  EXPECT_EQ(plan["series_vouched_for"], 8);
  const nlohmann::json &n05 = plan["nodes"][4];
  EXPECT_EQ(n05["node"], "n05");
  EXPECT_EQ(n05["action"], "hold");
  EXPECT_EQ(n05["why"], "unreliable_peers");
  EXPECT_EQ(n05["peers"], 7);
  // n03's three runs shift its peers' mean a little.
  EXPECT_NEAR(n05["ratio"].get<double>(), 0.8, 0.001);
  EXPECT_LT(n05["ratio_ci_high"].get<double>(), 1);
  ASSERT_EQ(plan["held_by"].size(), 1u);
  EXPECT_EQ(plan["held_by"][0]["node"], "n05");
  EXPECT_EQ(plan["held_by"][0]["series"][0]["node"], "n03");
  ASSERT_EQ(plan["left_out"].size(), 1u);
  EXPECT_EQ(plan["left_out"][0]["why"], "not_a_node");
  EXPECT_EQ(plan["left_out"][0]["node"], nullptr);
  EXPECT_EQ(plan["peers"]["comparisons"], 8);
  EXPECT_EQ(plan["nodes"][15]["ratio"], nullptr);
}

} // namespace

} // namespace complex32dynamic_stats
