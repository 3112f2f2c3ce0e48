// rank end to end: the machines' order against the baseline and their
// verdicts in every format, the machines slower than their peers and what
// keeps others from their peers, fitted to a terminal.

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

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

using json = nlohmann::ordered_json;

using Rank = StatsTool;

// Collects the names in the order the report lists them, so a comparison with a literal vector
// checks the order as well as who is present. `test` is a position in the report's tests array,
// not a test name.
std::vector<std::string> ranked_names(const json &report, std::size_t test) {
  std::vector<std::string> names;
  for (const json &entry : report["tests"][test]["ranking"])
    names.push_back(entry["machine"]);
  return names;
}

// Looks only in the report's first test. A machine that is not ranked yields "absent", which
// matches no expected verdict, so the caller's EXPECT_EQ fails with a readable value.
std::string verdict_of(const json &report, const std::string &machine) {
  for (const json &entry : report["tests"][0]["ranking"])
    if (entry["machine"] == machine)
      return entry["verdict"];
  return "absent";
}

// The inputs are given neither fastest first nor slowest first: the baseline, in the middle at 1
// ms, leads, and the others take 4 ms and 0.2 ms. A ranking that merely kept the input order would
// fail.
TEST_F(Rank, OrdersMachinesFastestFirstAgainstTheBaseline) {
  write_result_folder("middle", 12, 0.00100, 0.00001);
  write("fleet/slow.json", series_of("slow-host", 0.00400));
  write("fleet/fast.json", series_of("fast-host", 0.00020));

  const ChildResult json_result =
      stats({"rank", "--format", "json", "middle", "fleet"});
  ASSERT_EQ(json_result.exit_code, 0) << json_result.error;
  const json report = json::parse(json_result.output);
  EXPECT_EQ(report["baseline"], "middle") << "the first input by default";
  for (std::size_t test = 0; test < 3; ++test)
    EXPECT_EQ(ranked_names(report, test),
              (std::vector<std::string>{"fast-host", "middle", "slow-host"}));
  EXPECT_EQ(verdict_of(report, "fast-host"), "faster");
  EXPECT_EQ(verdict_of(report, "slow-host"), "slower");
  EXPECT_EQ(verdict_of(report, "middle"), "baseline");
  // Position 1 is the baseline itself, as the order checked above shows. Its ratio must be exactly
  // 1, so no tolerance is given.
  EXPECT_EQ(report["tests"][0]["ranking"][1]["ratio"], 1.0);
  // The folder of result files says nothing of its program or machine.
  ASSERT_EQ(report["notes"].size(), 1u) << report["notes"];
  EXPECT_THAT(report["notes"][0].get<std::string>(),
              HasSubstr("middle: a folder"));

  // The ratio and its interval are those compare gives for the pair.
  const json pair = json::parse(
      stats({"compare", "--format", "json", "middle", "fleet/fast.json"})
          .output);
  // The third test's first entry is fast-host. compare gets middle as its base, the baseline rank
  // used, so both ratios point the same way and the figures must agree exactly, not just nearly.
  const json &fast = report["tests"][2]["ranking"][0];
  EXPECT_EQ(fast["ratio_ci_low"], pair["tests"][2]["ratio_ci_low"]);
  EXPECT_EQ(fast["ratio_ci_high"], pair["tests"][2]["ratio_ci_high"]);
  EXPECT_EQ(fast["p_value"], pair["tests"][2]["p_value"]);

  // The same inputs with another baseline: middle, at 1 ms against 0.2 ms, turns from baseline to
  // slower, so verdicts must follow the option and not the first input.
  const json other =
      json::parse(stats({"rank", "--format", "json", "--baseline", "fast-host",
                         "middle", "fleet"})
                      .output);
  EXPECT_EQ(verdict_of(other, "fast-host"), "baseline");
  EXPECT_EQ(verdict_of(other, "middle"), "slower");

  const ChildResult csv = stats({"rank", "--format", "csv", "middle", "fleet"});
  ASSERT_EQ(csv.exit_code, 0);
  EXPECT_THAT(csv.output, StartsWith("test,rank,machine,runs,median,"));
  // The header, then the three machines overall and in each test.
  EXPECT_EQ(std::count(csv.output.begin(), csv.output.end(), '\n'), 13);
  // The leading newline ties the match to the start of a row. An overall row leaves the four
  // fields after the runs empty, beginning with the median, since it sums up several tests.
  EXPECT_THAT(csv.output, HasSubstr("\noverall,1,fast-host,12,,,,"));
  EXPECT_THAT(csv.output, HasSubstr("integer,1,fast-host,12,"));

  const ChildResult markdown =
      stats({"rank", "--format", "markdown", "middle", "fleet"});
  for (const char *heading :
       {"### integer, fastest first", "### float", "### dna"})
    EXPECT_THAT(markdown.output, HasSubstr(heading));
  EXPECT_THAT(markdown.output, HasSubstr("| 1 | fast-host |"));
}

// Three machines of one model, one of them slower: named in every format,
// and with --check-peers the tool says so in its status too.
TEST_F(Rank, NamesTheMachineSlowerThanItsPeersAndChecksThemOnRequest) {
  write("fleet/lab1.json", series_of("lab1", 0.00100, 30));
  write("fleet/lab2.json", series_of("lab2", 0.00101, 30));
  write("fleet/lab3.json", series_of("lab3", 0.00100, 30));
  // Against peers at about 0.00100 this one reaches 0.00100 / 0.00125 = 0.8 of their speed; the
  // checks for 0.8 below all rest on this figure.
  write("fleet/lab4.json", series_of("lab4", 0.00125, 30));
  const ChildResult text = stats({"rank", "fleet"});
  ASSERT_EQ(text.exit_code, 0) << text.error;
  const std::string end_of_line(line_end);
  // Line ends on both sides put the heading on a line of its own with lab4 directly beneath it, so
  // a mention of lab4 in the ranking cannot satisfy the check. The figure is matched only up to
  // 0.8, leaving further digits free.
  EXPECT_THAT(text.output, HasSubstr(end_of_line + "Slower than their peers" +
                                     end_of_line + "lab4: 0.8"));
  EXPECT_THAT(text.output,
              HasSubstr(" of its 3 peers (Example Processor, 4 logical"));
  const json report =
      json::parse(stats({"rank", "--format", "json", "fleet"}).output);
  ASSERT_EQ(report["peers"]["slower"].size(), 1u);
  EXPECT_EQ(report["peers"]["slower"][0]["machine"], "lab4");
  EXPECT_EQ(report["overall"]["ranking"].back()["machine"], "lab4");
  EXPECT_NEAR(report["overall"]["ranking"].back()["ratio"].get<double>(), 0.8,
              0.01);
  const std::string csv = stats({"rank", "--format", "csv", "fleet"}).output;
  ASSERT_THAT(csv, HasSubstr("\noverall,4,lab4,30,,,,"));
  // The matched text is 22 characters long, its newline included, so row + 22 is where the ratio
  // starts, and stod stops at the next comma. The assertion before it matters: with no match, npos
  // + 22 would wrap round to 21 and some other text would be read.
  const std::size_t row = csv.find("\noverall,4,lab4,30,,,,");
  EXPECT_NEAR(std::stod(csv.substr(row + 22)), 0.8, 0.01) << csv;

  // Status 3 tells a script that a machine is slower than its peers; the same finding without
  // --check-peers gave 0 above.
  EXPECT_EQ(stats({"rank", "--check-peers", "fleet"}).exit_code, 3);
  EXPECT_EQ(
      stats({"rank", "--check-peers", "--slower-by", "30", "fleet"}).exit_code,
      0)
      << "a slowdown of 20 % is below 30 %";
  // Replaces the slow lab4 with one as fast as its peers, so the folder still holds four machines.
  // The checks that need the slow one must stay above this line.
  write("fleet/lab4.json", series_of("lab4", 0.00100, 30));
  const ChildResult healthy = stats({"rank", "--check-peers", "fleet"});
  EXPECT_EQ(healthy.exit_code, 0);
  EXPECT_THAT(healthy.output,
              HasSubstr("No machine is slower than its peers (4 "
                        "machines in 1 group)."));
}

// What keeps a machine from its peers, or its peers from being compared
// as if measured together, is said, not passed over: a processor not
// recorded, too few twins, programs that differ, dates far apart.
TEST_F(Rank, SaysWhatKeepsMachinesFromTheirPeers) {
  // Takes the text by value and changes the copy's first recorded date. The literal must match the
  // date series_of writes; if it is not found, replace throws std::out_of_range and the test
  // fails.
  auto dated = [](std::string text, const std::string &date) {
    const std::string recorded = "2026-12-15T10:20:00Z";
    text.replace(text.find(recorded), recorded.size(), date);
    return text;
  };
  write("fleet/lab1.json", series_of("lab1", 0.00100, 30));
  write("fleet/lab2.json", series_of("lab2", 0.00101, 30));
  // lab3 differs from its peers twice over, in its program file and in its date. From 15 December
  // 10:20 to 18 December 11:00 is 3 days and 40 minutes, reported as 3.0 days. It still counts as
  // a peer, making up the three machines a group needs.
  write("fleet/lab3.json",
        dated(series_of("lab3", 0.00100, 30, std::string(64, 'b')),
              "2026-12-18T11:00:00Z"));
  std::string unknown = series_of("lab4", 0.00100, 30);
  // The quotes belong to the search text, so what replaces it must bring its own; an empty name
  // thus becomes \"\" and the file stays valid JSON.
  const std::string cpu = "\"Example Processor\"";
  unknown.replace(unknown.find(cpu), cpu.size(), "\"\"");
  write("fleet/lab4.json", unknown);
  std::string alone = series_of("lab5", 0.00100, 30);
  alone.replace(alone.find(cpu), cpu.size(), "\"Other Processor\"");
  write("fleet/lab5.json", alone);

  const ChildResult text = stats({"rank", "fleet"});
  ASSERT_EQ(text.exit_code, 0) << text.error;
  // Lines wrapped at 80 columns go on indented by two spaces.
  std::string unwrapped = text.output;
  const std::string wrap = std::string(line_end) + "  ";
  // Each pass turns one line end and its indent into a single space. That takes a line end away
  // and adds none, so the loop must finish.
  for (std::size_t at; (at = unwrapped.find(wrap)) != std::string::npos;)
    unwrapped.replace(at, wrap.size(), " ");
  for (const char *said :
       {"No peers, processor or count not recorded: lab4.",
        "No peers, fewer than 3 machines of their processor and count: lab5.",
        "The peers of Example Processor, 4 logical processors ran different "
        "program files",
        "The peers of Example Processor, 4 logical processors were measured "
        "3.0 days apart",
        "lab3 (2026-12-18T11:00:00Z); a machine's load"})
    EXPECT_THAT(unwrapped, HasSubstr(said)) << text.output;
  const json report =
      json::parse(stats({"rank", "--format", "json", "fleet"}).output);
  // The whole arrays are compared, so each machine must appear under its own reason and under no
  // other.
  EXPECT_EQ(report["peers"]["unknown_processor"], json::array({"lab4"}));
  EXPECT_EQ(report["peers"]["too_few_peers"], json::array({"lab5"}));
  // The group's key is in lower case, while the text report above keeps the processor's name as it
  // was recorded.
  EXPECT_EQ(report["peers"]["groups"][0]["key"], "example processor");
}

TEST_F(Rank, SaysWhenTheMachinesRanDifferentPrograms) {
  write("a.json", series_of("a", 0.001));
  // Only b is given a program file of its own; a and c share the default one. All three are series
  // files, not folders, so the single note expected is the one about programs.
  write("b.json", series_of("b", 0.001, 12, std::string(64, 'b')));
  write("c.json", series_of("c", 0.001));
  const ChildResult result =
      stats({"rank", "--format", "json", "a.json", "b.json", "c.json"});
  ASSERT_EQ(result.exit_code, 0) << result.error;
  // Held by value, since the parsed report is a temporary that is gone at the end of this
  // statement; a reference into it would dangle.
  const json notes = json::parse(result.output)["notes"];
  ASSERT_EQ(notes.size(), 1u) << notes;
  EXPECT_THAT(notes[0].get<std::string>(),
              HasSubstr("different program files"));
  EXPECT_THAT(notes[0].get<std::string>(), HasSubstr("aaaaaaaaaaaa... on a, c; "
                                                     "bbbbbbbbbbbb... on b"));
}

TEST_F(Rank, TenMachinesFitEightyColumns) {
  std::vector<std::string> arguments = {"rank"};
  for (int machine = 0; machine < 10; ++machine) {
    // A string first, not a literal: GCC 12 at -O3 on 32-bit x86 warns of
    // an overlapping copy in literal + std::string&& that cannot happen.
    const std::string name = std::string("build-server-") +
                             std::to_string(machine) + ".lab.example.org";
    // Machines come in pairs of equal speed.
    const int pair = machine / 2;
    // Machines 0 and 1 take 0.001 s, 2 and 3 take 0.0011 s, up to 0.0014 s for 8 and 9. Machine 1
    // thus equals the baseline, machine 0, and brings out the \"no clear difference\" looked for
    // at the end.
    write(name + ".json", series_of(name, 0.001 * (1 + 0.1 * pair)));
    arguments.push_back(name + ".json");
  }
  const ChildResult text = stats(arguments);
  ASSERT_EQ(text.exit_code, 0) << text.error;
  std::istringstream lines(text.output);
  for (std::string line; std::getline(lines, line);) {
    // getline stops at the newline, so a Windows line end leaves its carriage return behind, which
    // would count as a column.
    if (line.ends_with('\r'))
      line.pop_back();
    EXPECT_LE(line.size(), 80u) << line;
  }
  // The full names are 30 characters long. Only the part up to the number is required, which
  // leaves the report free to shorten the rest as long as the machines can be told apart.
  for (int machine = 0; machine < 10; ++machine)
    EXPECT_THAT(text.output, HasSubstr(std::string("build-server-") +
                                       std::to_string(machine)))
        << text.error;
  EXPECT_THAT(text.output, HasSubstr("no clear difference")) << text.error;
}

// On a terminal the report's last screen, 24 lines, holds the machines
// slower than their peers and the overall ranking: the legend and the
// warnings, at most a line per machine and a count of the rest, come before.
TEST_F(Rank, EndsWithTheRankingOnATerminalsLastScreen) {
  std::vector<std::string> arguments = {"rank"};
  for (int machine = 0; machine < 11; ++machine) {
    const std::string name = std::string("pc") + std::to_string(machine);
    // Five runs are few enough for a warning on each of the eleven machines, more than the report
    // may list one by one.
    write(name + ".json", series_of(name, 0.001, 5));
    arguments.push_back(name + ".json");
  }
  const ChildResult text = stats(arguments);
  ASSERT_EQ(text.exit_code, 0) << text.error;
  const std::string end_of_line(line_end);
  const std::string peers_heading =
      end_of_line + "Slower than their peers" + end_of_line;
  const std::string overall_heading =
      end_of_line + "Overall, fastest first" + end_of_line;
  // These stop the test when a heading is missing; otherwise find would give npos, and the substr
  // calls below would throw.
  ASSERT_THAT(text.output, HasSubstr(peers_heading));
  ASSERT_THAT(text.output, HasSubstr(overall_heading));
  const std::size_t peers = text.output.find(peers_heading);
  const std::size_t overall = text.output.find(overall_heading);
  EXPECT_LT(peers, overall);
  // First and last match being the same means the heading is not repeated. Both would also be npos
  // if it were missing, but then the next check fails.
  EXPECT_EQ(text.output.find("dna, fastest first"),
            text.output.rfind("dna, fastest first"));
  EXPECT_LT(text.output.find("dna, fastest first"), peers);

  std::size_t last_screen = text.output.size();
  // The output ends in a newline, which the first step finds, so the 25th step reaches the newline
  // just before the last 24 lines. Searching from last_screen - 1 keeps a step from finding the
  // same newline again.
  for (int line = 0; line < 25 && last_screen > 0; ++line)
    last_screen = text.output.rfind('\n', last_screen - 1);
  EXPECT_LE(last_screen, peers) << text.output.substr(last_screen);
  EXPECT_THAT(text.output.substr(overall), HasSubstr("11  pc"));

  const std::string before = text.output.substr(0, peers);
  // Eight machines get a line each and the ninth line counts the other three: 8 + 3 = 11.
  EXPECT_EQ(occurrences(before, "\nWarning: "), 9u) << before;
  EXPECT_THAT(before,
              HasSubstr("Warning: 3 more machines have warnings; --format "
                        "json or --html lists them all"));
  EXPECT_THAT(text.output.substr(peers), Not(HasSubstr("Warning: ")));
}

} // namespace

} // namespace complex32dynamic_stats
