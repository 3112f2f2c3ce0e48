// What the verbs read end to end: figures no machine gives, a fleet's
// folder with stray files or a file that cannot be read, a folder of
// folders, and the machines expected that sent no series.

#include "model/series.hpp"
#include "read/series_writer.hpp"
#include "support/machine_series.hpp"
#include "support/report_inputs.hpp"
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

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

using json = nlohmann::ordered_json;

using Rank = StatsTool;

// A figure no machine can give, as the largest double or a billionth of a
// billionth, is refused with one line naming it, as NaN is: its median
// would be infinite, or its ratios beyond what a double holds.
TEST_F(Reports, FiguresBeyondWhatAMachineGivesAreRefused) {
  const struct {
    const char *file;
    double seconds;
    double rate;
    const char *message;
  } cases[] = {
      {"largest.json", 0.001, 1.7976931348623157e308,
       "largest.json: not a series file: results[0].integer.rate is beyond "
       "what a machine can give (1e-9 to 1e9)"},
      {"tiny.json", 0.001, 1e-300,
       "tiny.json: not a series file: results[0].integer.rate is beyond "
       "what a machine can give"},
      {"slow.json", 2e9, 1,
       "slow.json: not a series file: results[0].integer.seconds is beyond "
       "what a machine can give"},
  };
  for (const auto &one : cases) {
    Series series;
    series.context.emplace();
    for (int run = 0; run < 30; ++run) {
      RunFigures figures;
      for (TestFigures &test : figures)
        test = {one.seconds, one.rate};
      series.runs.push_back(figures);
    }
    write(one.file, series_file_text(series));
    const ChildResult result = stats({"show", one.file});
    EXPECT_EQ(result.exit_code, 2) << one.file;
    EXPECT_THAT(result.error, HasSubstr(one.message));
  }
  write("runs/1.txt", result_file_with(0.001, 0.002, 2e9));
  const ChildResult folder = stats({"show", "runs"});
  EXPECT_EQ(folder.exit_code, 2);
  EXPECT_THAT(folder.error,
              HasSubstr("beyond what a machine can give (1e-9 to 1e9); "
                        "the file was edited"));
}

// A fleet's folder with a stray file or two: every one is named at once,
// or left out when asked.
TEST_F(Reports, AFleetFolderNamesEveryBadFileOrSkipsIt) {
  write_result_folder("fleet", 5, 0.001, 0.00001);
  write("fleet/README.md", "# The lab's results\n");
  write("fleet/zero.txt", result_file_with(0.001, 0, 0.001));
  // Not read into, and said so once the rest can be read.
  write("fleet/old/run.txt", result_file_with(0.001, 0.001, 0.001));
  // After the folder and the system's separator.
  const std::vector<std::string> bad = {
      "README.md: not a result file: 1 line instead of 17",
      "zero.txt:11: unusable seconds \"0\""};

  const ChildResult refused = stats({"show", "fleet"});
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_EQ(refused.output, "");
  EXPECT_EQ(line_count(refused.error), 2u) << refused.error;
  EXPECT_THAT(refused.error, StartsWith("complex32dynamic-stats: fleet"));
  for (const std::string &message : bad)
    EXPECT_THAT(refused.error, HasSubstr(message));

  const ChildResult skipped = stats({"show", "--skip-invalid", "fleet"});
  EXPECT_EQ(skipped.exit_code, 0) << skipped.error;
  EXPECT_THAT(skipped.output, HasSubstr("fleet: 5 runs"));
  EXPECT_EQ(line_count(skipped.error), 3u) << skipped.error;
  EXPECT_THAT(skipped.error,
              StartsWith("complex32dynamic-stats: left out fleet"));
  EXPECT_THAT(skipped.error,
              HasSubstr("old: a folder, whose files are read only if named" +
                        std::string(line_end) +
                        "complex32dynamic-stats: skipped fleet"));
  for (const std::string &message : bad)
    EXPECT_THAT(skipped.error, HasSubstr(message));

  write("strays/notes.txt", "nothing here\n");
  const ChildResult none =
      stats({"compare", "--skip-invalid", "fleet", "strays"});
  EXPECT_EQ(none.exit_code, 2);
  EXPECT_THAT(none.error,
              HasSubstr("strays: no valid result files in the folder (1 "
                        "skipped)"));
}

TEST_F(Reports, AFolderOfMachineFoldersSaysHowToNameThem) {
  write_result_folder("machines/a", 3, 0.001, 0.00001);
  write_result_folder("machines/b", 3, 0.001, 0.00001);
  const ChildResult result = stats({"show", "machines"});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_THAT(result.error,
              HasSubstr("machines: no result files in the folder; it "
                        "holds 2 folders: name each one that holds "
                        "result files, as machines/*/"));
}

// A fleet's folder with one file that is not a series the tool can read:
// the others are ranked, the file is named on the report and on standard
// error, and the status says so, unless a machine slower than its peers
// asks for action first.
TEST_F(Rank, RanksTheRestOfAFolderWhenAFileCannotBeRead) {
  write("results/lab1.json", series_of("lab1", 0.00100, 30));
  write("results/lab2.json", series_of("lab2", 0.00101, 30));
  write("results/lab3.json", series_of("lab3", 0.00100, 30));
  write("results/lab4.json", series_of("lab4", 0.00100, 30));
  write("results/new.json", "{\"format_version\":2}");
  const ChildResult ranked = stats({"rank", "--check-peers", "results"});
  EXPECT_EQ(ranked.exit_code, 4) << ranked.error;
  EXPECT_THAT(ranked.error,
              HasSubstr("left out " + in_results("new.json") + ": "));
  EXPECT_THAT(ranked.output, HasSubstr("Note: left out, not ranked: " +
                                       in_results("new.json")));
  EXPECT_THAT(ranked.output, HasSubstr("lab4 = " + in_results("lab4.json")));
  const json report =
      json::parse(stats({"rank", "--format", "json", "results"}).output);
  EXPECT_EQ(report["machines"].size(), 4u);
  EXPECT_THAT(report["notes"][0].get<std::string>(),
              HasSubstr(in_results("new.json")));

  write("results/lab4.json", series_of("lab4", 0.00300, 30));
  EXPECT_EQ(stats({"rank", "--check-peers", "results"}).exit_code, 3);
}

// The machines a scheduler or an inventory lists, of which some sent no
// series: each is named, first in the notes, at the page's top, in the
// JSON and on standard error, whatever the list's white space, repeats and
// byte-order mark. A machine's series is one of its file's name: lab4,
// which two series claim from other files, sent none, nor did lab6, whose
// name a series of another file records.
TEST_F(Rank, NamesTheExpectedMachinesThatSentNoSeries) {
  write("results/lab1.json", series_of("lab1", 0.00100, 30));
  write("results/lab2.json", series_of("lab2", 0.00101, 30));
  write("results/lab3.json", series_of("lab3", 0.00100, 5));
  write("results/lab4a.json", series_of("lab4", 0.00100, 30));
  write("results/lab4b.json", series_of("lab4", 0.00100, 30));
  write("results/other.json", series_of("lab6", 0.00100, 30));
  // Nor is lab5 there by a file of its name without the extension.
  write("results/lab5", series_of("lab5", 0.00100, 30));
  write("expected", "\xef\xbb\xbflab1\n  lab2\t\r\n\nlab5\nlab3\nlab4\nlab1\n"
                    "lab6\nnode 6\n");
  const ChildResult ranked =
      stats({"rank", "--expect", "expected", "--html", "rank.html", "results"});
  EXPECT_EQ(ranked.exit_code, 4) << ranked.error;
  const std::string missing =
      "no series from 4 of the 7 machines expected: lab5, lab4, lab6, node 6";
  EXPECT_THAT(ranked.error, HasSubstr(missing));
  EXPECT_THAT(ranked.output, HasSubstr("Note: " + missing));
  EXPECT_THAT(
      read("rank.html"),
      HasSubstr("No series from 4 of the 7 machines expected, the first"));

  const json report = json::parse(
      stats({"rank", "--format", "json", "--expect", "expected", "results"})
          .output);
  EXPECT_EQ(report["missing"], json::array({"lab5", "lab4", "lab6", "node 6"}));
  EXPECT_EQ(report["notes"][0], missing);
  // The kinds of a machine's warnings, which a script reads instead of
  // their words.
  EXPECT_EQ(report["machines"][2]["warning_kinds"][0], "few_runs");
  EXPECT_EQ(report["machines"][0]["warning_kinds"], json::array());

  // All sent: nothing said, and the status is the ranking's own.
  write("expected", "lab1\nlab2\n");
  const ChildResult whole = stats({"rank", "--expect", "expected", "results"});
  EXPECT_EQ(whole.exit_code, 0) << whole.error;
  EXPECT_THAT(whole.output, Not(HasSubstr("no series from")));
}

} // namespace

} // namespace complex32dynamic_stats
