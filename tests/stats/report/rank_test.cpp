// rank end to end: machines from every kind of input, their order, names
// and verdicts in every format, the page, and input it must turn away.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analyse/rank.hpp"
#include "model/series.hpp"
#include "read/series_writer.hpp"
#include "support/report.hpp"
#include "support/stats_tool.hpp"
#include "text/shell_word.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace complex32dynamic_stats {

using namespace test_support;

namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

using json = nlohmann::ordered_json;

// A series file of a machine whose runs take seconds, growing a little
// run by run, in all three tests.
std::string series_of(const std::string &host, double seconds,
                      std::size_t runs = 12,
                      const std::string &sha256 = std::string(64, 'a'),
                      const std::string &name = "") {
  Series series;
  SeriesContext &context = series.context.emplace();
  context.machine.name = name;
  context.machine.cpu = "Example Processor";
  context.machine.logical_processors = 4;
  context.machine.os = "Linux";
  context.machine.host_name = host;
  context.program_path = "/tmp/fleet/bin/complex32dynamic";
  context.program_sha256 = sha256;
  context.date = "2026-12-15T10:20:00Z";
  context.runs_requested = runs;
  for (std::size_t run = 0; run < runs; ++run) {
    const double taken = seconds * (1 + 0.001 * static_cast<double>(run));
    RunFigures figures;
    for (TestFigures &test : figures)
      test = {taken, 32768 / taken / 1e6};
    series.runs.push_back(figures);
  }
  return series_file_text(series);
}

// A file of the folder results as the tool names it, with the system's
// separator.
std::string in_results(const std::string &file) {
  return (std::filesystem::path("results") / file).string();
}

std::vector<std::string> ranked_names(const json &report, std::size_t test) {
  std::vector<std::string> names;
  for (const json &entry : report["tests"][test]["ranking"])
    names.push_back(entry["machine"]);
  return names;
}

std::string verdict_of(const json &report, const std::string &machine) {
  for (const json &entry : report["tests"][0]["ranking"])
    if (entry["machine"] == machine)
      return entry["verdict"];
  return "absent";
}

using Rank = StatsTool;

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
  EXPECT_EQ(report["tests"][0]["ranking"][1]["ratio"], 1.0);
  // The folder of result files says nothing of its program or machine.
  ASSERT_EQ(report["notes"].size(), 1u) << report["notes"];
  EXPECT_THAT(report["notes"][0].get<std::string>(),
              HasSubstr("middle: a folder"));

  // The ratio and its interval are those compare gives for the pair.
  const json pair = json::parse(
      stats({"compare", "--format", "json", "middle", "fleet/fast.json"})
          .output);
  const json &fast = report["tests"][2]["ranking"][0];
  EXPECT_EQ(fast["ratio_ci_low"], pair["tests"][2]["ratio_ci_low"]);
  EXPECT_EQ(fast["ratio_ci_high"], pair["tests"][2]["ratio_ci_high"]);
  EXPECT_EQ(fast["p_value"], pair["tests"][2]["p_value"]);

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
  EXPECT_THAT(csv.output, HasSubstr("\noverall,1,fast-host,12,,,,"));
  EXPECT_THAT(csv.output, HasSubstr("integer,1,fast-host,12,"));

  const ChildResult markdown =
      stats({"rank", "--format", "markdown", "middle", "fleet"});
  for (const char *heading :
       {"### integer, fastest first", "### float", "### dna"})
    EXPECT_THAT(markdown.output, HasSubstr(heading));
  EXPECT_THAT(markdown.output, HasSubstr("| 1 | fast-host |"));
}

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
  };
  for (const auto &one : cases) {
    SCOPED_TRACE(one.what);
    std::vector<Series> series;
    for (const std::string &name : one.recorded) {
      Series machine;
      machine.name =
          std::string("results/m") + std::to_string(series.size()) + ".json";
      machine.context.emplace().machine.name = name;
      series.push_back(machine);
    }
    EXPECT_EQ(machine_names(series), one.expected);
  }
}

// Three machines of one model, one of them slower: named in every format,
// and with --check-peers the tool says so in its status too.
TEST_F(Rank, NamesTheMachineSlowerThanItsPeersAndChecksThemOnRequest) {
  write("fleet/lab1.json", series_of("lab1", 0.00100, 30));
  write("fleet/lab2.json", series_of("lab2", 0.00101, 30));
  write("fleet/lab3.json", series_of("lab3", 0.00100, 30));
  write("fleet/lab4.json", series_of("lab4", 0.00125, 30));
  const ChildResult text = stats({"rank", "fleet"});
  ASSERT_EQ(text.exit_code, 0) << text.error;
  const std::string end_of_line(line_end);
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
  const std::size_t row = csv.find("\noverall,4,lab4,30,,,,");
  EXPECT_NEAR(std::stod(csv.substr(row + 22)), 0.8, 0.01) << csv;

  EXPECT_EQ(stats({"rank", "--check-peers", "fleet"}).exit_code, 3);
  EXPECT_EQ(
      stats({"rank", "--check-peers", "--slower-by", "30", "fleet"}).exit_code,
      0)
      << "a slowdown of 20 % is below 30 %";
  write("fleet/lab4.json", series_of("lab4", 0.00100, 30));
  const ChildResult healthy = stats({"rank", "--check-peers", "fleet"});
  EXPECT_EQ(healthy.exit_code, 0);
  EXPECT_THAT(healthy.output,
              HasSubstr("No machine is slower than its peers (4 "
                        "machines in 1 group)."));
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
// JSON and on standard error, whatever the list's white space and repeats;
// a machine named by its file because two series claim its name is there.
TEST_F(Rank, NamesTheExpectedMachinesThatSentNoSeries) {
  write("results/lab1.json", series_of("lab1", 0.00100, 30));
  write("results/lab2.json", series_of("lab2", 0.00101, 30));
  write("results/lab3.json", series_of("lab3", 0.00100, 5));
  write("results/lab4a.json", series_of("lab4", 0.00100, 30));
  write("results/lab4b.json", series_of("lab4", 0.00100, 30));
  write("expected", "lab1\n  lab2\t\r\n\nlab5\nlab3\nlab4\nlab1\nnode 6\n");
  const ChildResult ranked =
      stats({"rank", "--expect", "expected", "--html", "rank.html", "results"});
  EXPECT_EQ(ranked.exit_code, 4) << ranked.error;
  const std::string missing =
      "no series from 2 of the 6 machines expected: lab5, node 6";
  EXPECT_THAT(ranked.error, HasSubstr(missing));
  EXPECT_THAT(ranked.output, HasSubstr("Note: " + missing));
  EXPECT_THAT(
      read("rank.html"),
      HasSubstr("No series from 2 of the 6 machines expected, the first"));

  const json report = json::parse(
      stats({"rank", "--format", "json", "--expect", "expected", "results"})
          .output);
  EXPECT_EQ(report["missing"], json::array({"lab5", "node 6"}));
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

// What keeps a machine from its peers, or its peers from being compared
// as if measured together, is said, not passed over: a processor not
// recorded, too few twins, programs that differ, dates far apart.
TEST_F(Rank, SaysWhatKeepsMachinesFromTheirPeers) {
  auto dated = [](std::string text, const std::string &date) {
    const std::string recorded = "2026-12-15T10:20:00Z";
    text.replace(text.find(recorded), recorded.size(), date);
    return text;
  };
  write("fleet/lab1.json", series_of("lab1", 0.00100, 30));
  write("fleet/lab2.json", series_of("lab2", 0.00101, 30));
  write("fleet/lab3.json",
        dated(series_of("lab3", 0.00100, 30, std::string(64, 'b')),
              "2026-12-18T11:00:00Z"));
  std::string unknown = series_of("lab4", 0.00100, 30);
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
  EXPECT_EQ(report["peers"]["unknown_processor"], json::array({"lab4"}));
  EXPECT_EQ(report["peers"]["too_few_peers"], json::array({"lab5"}));
  EXPECT_EQ(report["peers"]["groups"][0]["key"], "example processor");
}

// A name beyond ASCII is isolated on the page; the line of a machine
// slower than its peers still names it once, as the link to its row.
TEST_F(Rank, PageNamesAMachineSlowerThanItsPeersOnceWhateverItsScript) {
  const std::string name = "l\xc3\xa4"
                           "b4";
  write("fleet/lab1.json", series_of("lab1", 0.00100, 30));
  write("fleet/lab2.json", series_of("lab2", 0.00101, 30));
  write("fleet/lab3.json", series_of("lab3", 0.00100, 30));
  write("fleet/lab4.json", series_of(name, 0.00125, 30));
  // A smallest slowdown with a decimal point is as good as a whole one.
  ASSERT_EQ(
      stats({"rank", "--slower-by", "2.5", "--html", "rank.html", "fleet"})
          .exit_code,
      0);
  const std::string page = read("rank.html");
  ASSERT_THAT(page, HasSubstr("<li><a href=\"#machine-3\">"));
  const std::size_t line = page.find("<li><a href=\"#machine-3\">");
  const std::string item = page.substr(line, page.find("</li>", line) - line);
  EXPECT_THAT(item, HasSubstr("</a>: 0.8"));
  EXPECT_EQ(item.find(name), item.rfind(name)) << item;
}

// The page reads at a glance: its first lines say how many machines are
// slower than their peers and name the first; each band of a picture has
// its verdict's colour; the machines marked are listed under the picture,
// however close their rows lie; an option stays on one line.
TEST_F(Rank, PageSaysAtAGlanceWhatToActOn) {
  write("fleet/lab1.json", series_of("lab1", 0.00100, 30));
  write("fleet/lab2.json", series_of("lab2", 0.00098, 30));
  write("fleet/lab3.json", series_of("lab3", 0.00100, 30));
  write("fleet/lab4.json", series_of("lab4", 0.00125, 30));
  ASSERT_EQ(stats({"rank", "--html", "rank.html", "fleet"}).exit_code, 0);
  const std::string page = read("rank.html");
  ASSERT_THAT(page, HasSubstr("<p class=\"facts\">"));
  const std::size_t facts = page.find("<p class=\"facts\">");
  EXPECT_THAT(page.substr(facts, page.find("</p>", facts) - facts),
              HasSubstr("1 machine is slower than its peers: <a "
                        "href=\"#machine-3\">"))
      << page;
  for (const char *band : {"<rect class=\"base\"", "<rect class=\"faster\"",
                           "<rect class=\"slower\""})
    EXPECT_THAT(page, HasSubstr(band));
  EXPECT_THAT(page, Not(HasSubstr("<rect class=\"other\"")));
  EXPECT_THAT(page,
              HasSubstr("slower than its peers: <a href=\"#machine-3\">"));
  EXPECT_THAT(page, HasSubstr("<span class=\"option\">--slower-by</span>"));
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
    write(name + ".json", series_of(name, 0.001 * (1 + 0.1 * pair)));
    arguments.push_back(name + ".json");
  }
  const ChildResult text = stats(arguments);
  ASSERT_EQ(text.exit_code, 0) << text.error;
  std::istringstream lines(text.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.ends_with('\r'))
      line.pop_back();
    EXPECT_LE(line.size(), 80u) << line;
  }
  for (int machine = 0; machine < 10; ++machine)
    EXPECT_THAT(text.output, HasSubstr(std::string("build-server-") +
                                       std::to_string(machine)))
        << text.error;
  EXPECT_THAT(text.output, HasSubstr("no clear difference")) << text.error;
}

TEST_F(Rank, SaysWhenTheMachinesRanDifferentPrograms) {
  write("a.json", series_of("a", 0.001));
  write("b.json", series_of("b", 0.001, 12, std::string(64, 'b')));
  write("c.json", series_of("c", 0.001));
  const ChildResult result =
      stats({"rank", "--format", "json", "a.json", "b.json", "c.json"});
  ASSERT_EQ(result.exit_code, 0) << result.error;
  const json notes = json::parse(result.output)["notes"];
  ASSERT_EQ(notes.size(), 1u) << notes;
  EXPECT_THAT(notes[0].get<std::string>(),
              HasSubstr("different program files"));
  EXPECT_THAT(notes[0].get<std::string>(), HasSubstr("aaaaaaaaaaaa... on a, c; "
                                                     "bbbbbbbbbbbb... on b"));
}

TEST_F(Rank, PageIsSelfContainedWithEveryMachineAndTest) {
  write("fleet/alpha.json", series_of("alpha", 0.0010));
  write("fleet/beta.json", series_of("beta<&>", 0.0008, 5));
  const ChildResult result =
      stats({"rank", "--html", "rank.html", "--baseline", "beta<&>", "fleet"});
  ASSERT_EQ(result.exit_code, 0) << result.error;
  const std::string page = read("rank.html");
  EXPECT_THAT(page, StartsWith("<!DOCTYPE html>"));
  for (const char *outside : {"<script", "src=", "url(", "@import", "<link"})
    EXPECT_THAT(page, Not(HasSubstr(outside)));
  // Links lead only to the page's own anchors.
  EXPECT_EQ(occurrences(page, "href="), occurrences(page, "href=\"#"));
  for (const char *text :
       {"Overall, fastest first", "integer, fastest first",
        "float, fastest first", "dna, fastest first", "<bdi>alpha</bdi>",
        "<bdi>beta&lt;&amp;&gt;</bdi>", "beta&lt;&amp;&gt;</tspan> (baseline)",
        "only 5 runs"})
    EXPECT_THAT(page, HasSubstr(text));
  EXPECT_THAT(page, Not(HasSubstr("beta<&>"))) << "escaped";
  EXPECT_EQ(occurrences(page, "<svg"), 4u);
}

TEST_F(Rank, OneJobOrTwoGiveTheSameBytes) {
  // Machines of different speeds and counts of runs, so that each
  // comparison draws its own resamples; two threads take them in an order
  // that varies from run to run.
  std::vector<std::string> machines;
  for (int machine = 0; machine < 7; ++machine) {
    const std::string name =
        std::string("m") + std::to_string(machine) + ".json";
    write(name, series_of(name, 0.001 * (1 + 0.01 * (machine % 4)),
                          5 + 9 * static_cast<std::size_t>(machine)));
    machines.push_back(name);
  }
  auto output_of = [this](std::vector<std::string> arguments, const char *jobs,
                          const std::string &file) {
    arguments.insert(arguments.begin() + 1, {"--jobs", jobs});
    const ChildResult result = stats(arguments);
    EXPECT_EQ(result.exit_code, 0) << result.error;
    return result.output + "\n--- file ---\n" + read(file);
  };
  for (const char *format : {"text", "markdown", "csv", "json"}) {
    SCOPED_TRACE(format);
    std::vector<std::string> rank = {"rank", "--format", format, "--html",
                                     "rank.html"};
    rank.insert(rank.end(), machines.begin(), machines.end());
    EXPECT_EQ(output_of(rank, "1", "rank.html"),
              output_of(rank, "2", "rank.html"));
    const std::vector<std::string> compare = {"compare", "--format", format,
                                              "--plot",  "plot.svg", "m2.json",
                                              "m6.json"};
    EXPECT_EQ(output_of(compare, "1", "plot.svg"),
              output_of(compare, "2", "plot.svg"));
  }
}

TEST_F(Rank, BadInputGivesOneLineAndStatusTwoWhateverTheVerb) {
  write("empty/.keep", "");
  write("mixed/a.json", series_of("a", 0.001));
  write("mixed/run.txt", result_file_with(0.001, 0.002, 0.003));
  write("ok.json", series_of("ok", 0.001));
  write("series/good.json", series_of("good", 0.001));
  write("series/broken.json", "{\"format_version\": 1,\n\"results\": [\n");
  write("lone/only.json", series_of("only", 0.001));
  write("control", "good\nbad\x1b[2J\n");
  write("long", std::string(201, 'x') + "\n");
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Case cases[] = {
      {{"rank"}, "inputs is required"},
      {{"rank", "ok.json", "nowhere"}, "nowhere: no such file or folder"},
      {{"rank", "empty"}, "empty: no result files in the folder"},
      {{"rank", "mixed"},
       "mixed: holds both series files (a.json) and result files (run.txt); "
       "a folder is one or the other"},
      {{"rank", "series"},
       "broken.json: not a series file: it ends before its end: was the play "
       "interrupted?"},
      {{"rank", "--baseline", "nobody", "ok.json", "lone"},
       "--baseline: no machine named \"nobody\" (the machines: ok, only)"},
      {{"rank", "ok.json"},
       "ok.json: one machine is not a ranking: found ok (ok.json)"},
      {{"rank", "lone"}, "lone: one machine is not a ranking: found only"},
      {{"rank", "--slower-by", "101", "ok.json", "lone"},
       "--slower-by: must be a number from 0 to 100 (per cent), not 101"},
      {{"rank", "--slower-by", "1e1", "ok.json", "lone"},
       "--slower-by: must be a number from 0 to 100 (per cent), not 1e1"},
      {{"rank", "--format", "xml", "ok.json"}, "xml"},
      {{"rank", "--expect", "nowhere", "ok.json", "lone"},
       "nowhere: cannot be read"},
      {{"rank", "--expect", "control", "ok.json", "lone"},
       "control:2: a machine's name must not hold control characters"},
      {{"rank", "--expect", "long", "ok.json", "lone"},
       "long:1: a machine's name must be 1 to 200 bytes long"},
      {{"rank", "--jobs", "0", "ok.json"},
       "--jobs: must be a whole number from 1 to 4096, not 0"},
      {{"compare", "--jobs", "all", "ok.json", "ok.json"},
       "--jobs: must be a whole number from 1 to 4096, not all"},
      // What a path holds is decided alike for every verb; a verb that
      // cannot read it names the one that can.
      {{"show", "empty"}, "empty: no result files in the folder"},
      {{"show", "mixed"},
       "mixed: holds both series files (a.json) and result files (run.txt); "
       "a folder is one or the other"},
      {{"compare", "ok.json", "mixed"}, "mixed: holds both series files"},
      {{"show", "series"}, "series: holds 2 series files: rank them with "},
      {{"compare", "lone", "ok.json"},
       "lone: holds 1 series file: name it, as lone/only.json"},
  };
  for (const Case &c : cases)
    expect_refused(c.arguments, c.message);

  // The command runs as written: the tool as this test started it (which
  // an emulator may have rewritten), the folder quoted for the shell.
  std::filesystem::rename(root_ / "series", root_ / "my series");
  const ChildResult folder = stats({"show", "my series"});
  EXPECT_THAT(folder.error,
              EndsWith(std::string(" rank ") + shell_word("my series") +
                       std::string(line_end)));
  if (launcher.empty()) {
    EXPECT_THAT(
        folder.error,
        HasSubstr(std::string("rank them with ") +
                  shell_word(program_path("complex32dynamic-stats").string()) +
                  " rank "));
  }
}

// On a terminal the report's last screen, 24 lines, holds the machines
// slower than their peers and the overall ranking: the legend and the
// warnings, at most a line per machine and a count of the rest, come before.
TEST_F(Rank, EndsWithTheRankingOnATerminalsLastScreen) {
  std::vector<std::string> arguments = {"rank"};
  for (int machine = 0; machine < 11; ++machine) {
    const std::string name = std::string("pc") + std::to_string(machine);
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
  ASSERT_THAT(text.output, HasSubstr(peers_heading));
  ASSERT_THAT(text.output, HasSubstr(overall_heading));
  const std::size_t peers = text.output.find(peers_heading);
  const std::size_t overall = text.output.find(overall_heading);
  EXPECT_LT(peers, overall);
  EXPECT_EQ(text.output.find("dna, fastest first"),
            text.output.rfind("dna, fastest first"));
  EXPECT_LT(text.output.find("dna, fastest first"), peers);

  std::size_t last_screen = text.output.size();
  for (int line = 0; line < 25 && last_screen > 0; ++line)
    last_screen = text.output.rfind('\n', last_screen - 1);
  EXPECT_LE(last_screen, peers) << text.output.substr(last_screen);
  EXPECT_THAT(text.output.substr(overall), HasSubstr("11  pc"));

  const std::string before = text.output.substr(0, peers);
  EXPECT_EQ(occurrences(before, "\nWarning: "), 9u) << before;
  EXPECT_THAT(before,
              HasSubstr("Warning: 3 more machines have warnings; --format "
                        "json or --html lists them all"));
  EXPECT_THAT(text.output.substr(peers), Not(HasSubstr("Warning: ")));
}

} // namespace

} // namespace complex32dynamic_stats
