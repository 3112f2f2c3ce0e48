// The names machines go by in a ranking: as recorded, else by host, else by
// file, each unique, none claimed by two series, and no two shown alike.

#include "analyse/machine_names.hpp"
#include "model/series.hpp"
#include "support/machine_series.hpp"
#include "support/stats_tool.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

using namespace test_support;

namespace {

using testing::EndsWith;
using testing::HasSubstr;

using json = nlohmann::ordered_json;

using Rank = StatsTool;

TEST_F(Rank, NamesMachinesAsRecordedElseByHostElseFileAndMakesThemUnique) {
  std::string old_file = series_of("", 0.0010);
  write("results/lab.json", series_of("lab", 0.0010));
  write("results/vm.json",
        series_of("vm", 0.0010, 12, std::string(64, 'a'), "lab3"));
  write("results/lab-again.json", series_of("lab", 0.0011));
  write("results/nameless.json", old_file);
  write_result_folder("bench-42/", 12, 0.0012, 0.00001);
  const ChildResult result =
      stats({"rank", "--format", "json", "results", "bench-42/"});
  ASSERT_EQ(result.exit_code, 0) << result.error;
  const json report = json::parse(result.output);
  std::vector<std::string> names;
  for (const json &machine : report["machines"])
    names.push_back(machine["name"]);
  // Two series of the host lab: neither is lab, each is named by its file,
  // and the report says why.
  EXPECT_EQ(names, (std::vector<std::string>{"lab-again", "lab", "nameless",
                                             "lab3", "bench-42"}));
  EXPECT_THAT(report["machines"][0]["source"].get<std::string>(),
              EndsWith("lab-again.json"));
  EXPECT_THAT(
      report["notes"][0].get<std::string>(),
      HasSubstr("2 series name their machine lab, so none is given the name: "
                "each is named by its file: lab-again (" +
                in_results("lab-again.json") + "), lab (" +
                in_results("lab.json") + ")"))
      << report["notes"];
  const json by_name = json::parse(
      stats({"rank", "--format", "json", "--baseline", "lab3", "results"})
          .output);
  EXPECT_EQ(by_name["baseline"], "lab3");
}

// A series that claims another machine's name, as a rogue host's file would,
// takes it from no one; the name alone cannot choose the baseline, the
// path can.
TEST_F(Rank, ANameClaimedTwiceIsNoOnesAndCannotChooseTheBaseline) {
  write("results/aaa-rogue.json",
        series_of("rogue", 0.0010, 12, std::string(64, 'a'), "lab1"));
  write("results/lab1.json",
        series_of("lab1", 0.0011, 12, std::string(64, 'a'), "lab1"));
  write("results/lab2.json", series_of("lab2", 0.0011));
  const json report =
      json::parse(stats({"rank", "--format", "json", "results"}).output);
  std::vector<std::string> names;
  for (const json &machine : report["machines"])
    names.push_back(machine["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"aaa-rogue", "lab1", "lab2"}));

  const ChildResult refused = stats({"rank", "--baseline", "lab1", "results"});
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_THAT(
      refused.error,
      HasSubstr("--baseline: 2 series claim the name \"lab1\": aaa-rogue (" +
                in_results("aaa-rogue.json") + "), lab1 (" +
                in_results("lab1.json") + "); name one by its path"));
  const json by_path =
      json::parse(stats({"rank", "--format", "json", "--baseline",
                         "results/lab1.json", "results"})
                      .output);
  EXPECT_EQ(by_path["baseline"], "lab1");
}

// No two machines are shown alike: a name that looks like another, once
// its invisible and look-alike characters are shown and its white space
// collapsed as the reports show it, is the same name.
TEST(MachineNames, NoTwoMachinesAreShownAlike) {
  const struct {
    const char *what;
    std::vector<std::string> recorded;
    std::vector<std::string> expected;
    // The series' files, results/m0.json, results/m1.json... if none.
    std::vector<std::string> files = {};
  } cases[] = {
      {"a zero-width space tells two names apart, and shows",
       {"lab1", "lab1\xe2\x80\x8b"},
       {"lab1", "lab1\xe2\x80\x8b"}},
      {"the code written out in letters is that second name",
       {"lab1\\u200B", "lab1\xe2\x80\x8b"},
       {"m0", "m1"}},
      {"a letter composed and decomposed are two names, and show so",
       {"caf\xc3\xa9", "cafe\xcc\x81"},
       {"caf\xc3\xa9", "cafe\xcc\x81"}},
      {"white space a terminal shows alike",
       {"lab 1", "lab  1",
        " lab\xc2\xa0"
        "1"},
       {"m0", "m1", "m2"}},
      // The names a series falls back to when it records none, or when its
      // name is contested, are made unique as recorded names are.
      {"two series that record no name, from files of one name",
       {"", ""},
       {"lab", "lab#2"},
       {"week1/lab.json", "week2/lab.json"}},
      // A series file as run names it first, whatever the order of files.
      {"a folder and a file that record no name, of one name",
       {"", ""},
       {"lab#2", "lab"},
       {"results/lab/", "lab.json"}},
      {"a file named after a machine that claims its name too",
       {"lab1", "lab1"},
       {"lab1#2", "lab1"},
       {"results/lab1", "results/lab1.json"}},
      {"two series that claim one name, from files of that name",
       {"lab1", "lab1"},
       {"lab1", "lab1#2"},
       {"week1/lab1.json", "week2/lab1.json"}},
  };
  for (const auto &one : cases) {
    SCOPED_TRACE(one.what);
    std::vector<Series> series;
    for (const std::string &name : one.recorded) {
      Series machine;
      machine.name = one.files.empty()
                         ? std::string("results/m") +
                               std::to_string(series.size()) + ".json"
                         : one.files[series.size()];
      machine.context.emplace().machine.name = name;
      series.push_back(machine);
    }
    EXPECT_EQ(machine_names(series), one.expected);
  }
}

} // namespace

} // namespace complex32dynamic_stats
