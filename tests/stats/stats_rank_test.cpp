// rank end to end: machines from every kind of input, their order, names
// and verdicts in every format, the page, and input it must turn away.

#include <gtest/gtest.h>

#include "read/series.hpp"
#include "support/stats_tool.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>

namespace complex32dynamic_stats {

using namespace test_support;

namespace {

using json = nlohmann::ordered_json;

// A series file of a machine whose runs take seconds, growing a little
// run by run, in all three tests.
std::string series_of(const std::string &host, double seconds,
                      std::size_t runs = 12,
                      const std::string &sha256 = std::string(64, 'a')) {
  // Builds the file in memory through the program's own Series type and writer, so the tests hold
  // no hand-written JSON. Machine, path and date are fixed; two files differ only in host, speed,
  // run count and program hash.
  Series series;
  // emplace creates the context in place, and the reference is used to fill it, so series.context
  // must not be reset or emplaced again before the text is made.
  SeriesContext &context = series.context.emplace();
  context.machine.cpu = "Example Processor";
  context.machine.logical_processors = 4;
  context.machine.os = "Linux";
  context.machine.host_name = host;
  context.program_path = "/tmp/fleet/bin/complex32dynamic";
  context.program_sha256 = sha256;
  context.date = "2026-12-15T10:20:00Z";
  // Kept equal to the number of runs pushed below, so the series counts as complete whatever
  // length a test asks for.
  context.runs_requested = runs;
  for (std::size_t run = 0; run < runs; ++run) {
    // With seconds 0.001 and 12 runs the times go from 0.001 to 0.001011. The drift of about one
    // percent gives the runs some spread yet stays far below the gaps between machines that the
    // tests rank.
    const double taken = seconds * (1 + 0.001 * static_cast<double>(run));
    RunFigures figures;
    // Each test gets the same pair, so a machine has the same place in all three rankings. The
    // second figure falls as the time rises: 0.001 seconds gives 32.768.
    for (TestFigures &test : figures)
      test = {taken, 32768 / taken / 1e6};
    series.runs.push_back(figures);
  }
  return series_file_text(series);
}

// Keeps the order of the ranking array, which is what callers check. The report is const, so a
// missing key is not added but breaks a precondition of operator[]; callers assert the exit code
// first.
std::vector<std::string> ranked_names(const json &report, std::size_t test) {
  std::vector<std::string> names;
  for (const json &entry : report["tests"][test]["ranking"])
    names.push_back(entry["machine"]);
  return names;
}

// Looks in the first test only, which is enough because series_of gives all tests the same
// figures. An unknown machine yields "absent", so a failed check shows a readable word.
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
  // Inputs arrive as middle, then the fleet folder, while the expected ranking puts fast-host
  // before middle, so keeping input order would fail.
  write("fleet/fast.json", series_of("fast-host", 0.00020));

  const ChildResult json_result =
      stats({"rank", "--format", "json", "middle", "fleet"});
  // Asserted, not just expected, because json::parse throws on text that is not JSON and would
  // hide the tool's own error message.
  ASSERT_EQ(json_result.exit_code, 0) << json_result.error;
  const json report = json::parse(json_result.output);
  EXPECT_EQ(report["baseline"], "middle") << "the first input by default";
  for (std::size_t test = 0; test < 3; ++test)
    EXPECT_EQ(ranked_names(report, test),
              (std::vector<std::string>{"fast-host", "middle", "slow-host"}));
  EXPECT_EQ(verdict_of(report, "fast-host"), "faster");
  EXPECT_EQ(verdict_of(report, "slow-host"), "slower");
  EXPECT_EQ(verdict_of(report, "middle"), "baseline");
  // Index 1 is middle, the baseline, measured against itself, so the ratio is exactly 1 and needs
  // no tolerance.
  EXPECT_EQ(report["tests"][0]["ranking"][1]["ratio"], 1.0);
  // The folder of result files says nothing of its program or machine.
  ASSERT_EQ(report["notes"].size(), 1u) << report["notes"];
  EXPECT_NE(report["notes"][0].get<std::string>().find("middle: a folder"),
            std::string::npos);

  // The ratio and its interval are those compare gives for the pair.
  const json pair = json::parse(
      stats({"compare", "--format", "json", "middle", "fleet/fast.json"})
          .output);
  const json &fast = report["tests"][2]["ranking"][0];
  // Compared exactly: rank and compare must reach the same numbers for the same pair, with middle
  // as the baseline in both.
  EXPECT_EQ(fast["ratio_ci_low"], pair["tests"][2]["ratio_ci_low"]);
  EXPECT_EQ(fast["ratio_ci_high"], pair["tests"][2]["ratio_ci_high"]);
  EXPECT_EQ(fast["p_value"], pair["tests"][2]["p_value"]);

  // The baseline is given by machine name, not by path, and overrides the first input. The roles
  // then turn round: middle, at 0.001 against 0.0002, becomes the slower one.
  const json other =
      json::parse(stats({"rank", "--format", "json", "--baseline", "fast-host",
                         "middle", "fleet"})
                      .output);
  EXPECT_EQ(verdict_of(other, "fast-host"), "baseline");
  EXPECT_EQ(verdict_of(other, "middle"), "slower");

  const ChildResult csv = stats({"rank", "--format", "csv", "middle", "fleet"});
  ASSERT_EQ(csv.exit_code, 0);
  // rfind with position 0 tests only the start of the text, so it acts as a starts-with check. The
  // line count below is 1 + 3 + 3 * 3 = 13.
  EXPECT_EQ(csv.output.rfind("test,rank,machine,runs,median,", 0), 0u);
  // The header, then the three machines overall and in each test.
  EXPECT_EQ(std::count(csv.output.begin(), csv.output.end(), '\n'), 13);
  // The leading newline pins the match to the start of a row. An overall row leaves the median and
  // the fields after it empty, since it belongs to no single test.
  EXPECT_NE(csv.output.find("\noverall,1,fast-host,12,,,,"), std::string::npos);
  EXPECT_NE(csv.output.find("integer,1,fast-host,12,"), std::string::npos);

  const ChildResult markdown =
      stats({"rank", "--format", "markdown", "middle", "fleet"});
  for (const char *heading :
       {"### integer, fastest first", "### float", "### dna"})
    EXPECT_NE(markdown.output.find(heading), std::string::npos) << heading;
  EXPECT_NE(markdown.output.find("| 1 | fast-host |"), std::string::npos)
      << markdown.output;
}

TEST_F(Rank, NamesMachinesByHostElseFileAndMakesThemUnique) {
  std::string old_file = series_of("", 0.0010);
  // Both files claim the host lab. In a folder, lab-again.json sorts before lab.json because '-'
  // precedes '.' in ASCII, so lab.json is the one that gets the #2.
  write("results/lab.json", series_of("lab", 0.0010));
  write("results/lab-again.json", series_of("lab", 0.0011));
  write("results/nameless.json", old_file);
  // The trailing slash is deliberate: the last component of such a path is empty, yet the machine
  // must still be called bench-42.
  write_result_folder("bench-42/", 12, 0.0012, 0.00001);
  const ChildResult result =
      stats({"rank", "--format", "json", "results", "bench-42/"});
  ASSERT_EQ(result.exit_code, 0) << result.error;
  const json report = json::parse(result.output);
  std::vector<std::string> names;
  // The machines array follows input order, not speed: lab at 0.0011 stands before lab#2 at
  // 0.0010.
  for (const json &machine : report["machines"])
    names.push_back(machine["name"]);
  // lab-again.json comes first, and its host's name with it.
  EXPECT_EQ(names,
            (std::vector<std::string>{"lab", "lab#2", "nameless", "bench-42"}));
  EXPECT_TRUE(report["machines"][0]["source"].get<std::string>().ends_with(
      "lab-again.json"));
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
    // Integer division makes the pairs: machines 4 and 5 both get pair 2 and 0.0012 seconds. Each
    // name is 30 characters long, so a few in one row would already overrun 80 columns.
    write(name + ".json", series_of(name, 0.001 * (1 + 0.1 * pair)));
    arguments.push_back(name + ".json");
  }
  const ChildResult text = stats(arguments);
  ASSERT_EQ(text.exit_code, 0) << text.error;
  std::istringstream lines(text.output);
  for (std::string line; std::getline(lines, line);) {
    // getline removes only the newline; where lines end in CR LF, the leftover '\r' would count as
    // a column.
    if (line.ends_with('\r'))
      line.pop_back();
    EXPECT_LE(line.size(), 80u) << line;
  }
  // Looks for the name only up to its number, so the table may shorten the domain but must keep
  // machines distinguishable.
  for (int machine = 0; machine < 10; ++machine)
    EXPECT_NE(text.output.find(std::string("build-server-") +
                               std::to_string(machine)),
              std::string::npos);
  // Paired machines have identical runs, so the text has to admit that their order means nothing.
  EXPECT_NE(text.output.find("no clear difference"), std::string::npos);
}

TEST_F(Rank, SaysWhenTheMachinesRanDifferentPrograms) {
  write("a.json", series_of("a", 0.001));
  // The run count is spelled out only to reach the hash parameter behind it.
  write("b.json", series_of("b", 0.001, 12, std::string(64, 'b')));
  write("c.json", series_of("c", 0.001));
  const ChildResult result =
      stats({"rank", "--format", "json", "a.json", "b.json", "c.json"});
  ASSERT_EQ(result.exit_code, 0) << result.error;
  const json notes = json::parse(result.output)["notes"];
  ASSERT_EQ(notes.size(), 1u) << notes;
  EXPECT_NE(notes[0].get<std::string>().find("different program files"),
            std::string::npos);
  // One note covers the whole set, grouping machines by hash and showing its first twelve
  // characters.
  EXPECT_NE(notes[0].get<std::string>().find("aaaaaaaaaaaa... on a, c; "
                                             "bbbbbbbbbbbb... on b"),
            std::string::npos)
      << notes[0];
}

TEST_F(Rank, PageIsSelfContainedWithEveryMachineAndTest) {
  write("fleet/alpha.json", series_of("alpha", 0.0010));
  // The host holds all three characters that HTML must escape, and five runs are few enough to
  // bring up the warning checked below.
  write("fleet/beta.json", series_of("beta<&>", 0.0008, 5));
  // alpha.json sorts first and would be the default baseline, so the option has a real effect
  // here. The name is passed raw; only the page escapes it.
  const ChildResult result =
      stats({"rank", "--html", "rank.html", "--baseline", "beta<&>", "fleet"});
  ASSERT_EQ(result.exit_code, 0) << result.error;
  const std::string page = read("rank.html");
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  // Plain substring search for the ways a page loads or links to something else; even ordinary
  // text containing one of these would fail.
  for (const char *outside :
       {"<script", "src=", "href", "url(", "@import", "<link"})
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  for (const char *text :
       {"integer, fastest first", "float, fastest first", "dna, fastest first",
        ">alpha<", "beta&lt;&amp;&gt; (baseline)", "only 5 runs"})
    EXPECT_NE(page.find(text), std::string::npos) << text;
  EXPECT_EQ(page.find("beta<&>"), std::string::npos) << "escaped";
  EXPECT_EQ(occurrences(page, "<svg"), 3u);
}

TEST_F(Rank, BadInputGivesOneLineAndStatusTwoWhateverTheVerb) {
  // The file makes the folder exist without counting as a result.
  write("empty/.keep", "");
  write("mixed/a.json", series_of("a", 0.001));
  write("mixed/run.txt", result_file_with(0.001, 0.002, 0.003));
  write("ok.json", series_of("ok", 0.001));
  write("series/good.json", series_of("good", 0.001));
  // The object and array are opened but never closed, as in a file cut off while being written.
  write("series/broken.json", "{\"format_version\": 1,\n\"results\": [\n");
  write("lone/only.json", series_of("only", 0.001));
  struct Case {
    // Matched as a substring, so a case need only give the telling part, such as "xml".
    std::vector<std::string> arguments;
    std::string message;
  };
  // The bad baseline and percentage come with two valid machines, ok and only, so nothing else can
  // be the reason. Showing the series folder counts broken.json among its 2 series files, while
  // ranking it fails on that file.
  const Case cases[] = {
      {{"rank"}, "inputs is required"},
      {{"rank", "ok.json", "nowhere"}, "nowhere: no such file or folder"},
      {{"rank", "empty"}, "empty: no result files in the folder"},
      {{"rank", "mixed"},
       "mixed: holds both series files (a.json) and result files (run.txt); "
       "a folder is one or the other"},
      {{"rank", "series"},
       "broken.json: not a series file: it ends before its JSON does"},
      {{"rank", "--baseline", "nobody", "ok.json", "lone"},
       "--baseline: no machine named \"nobody\" (the machines: ok, only)"},
      {{"rank", "ok.json"},
       "ok.json: one machine is not a ranking: found ok (ok.json)"},
      {{"rank", "lone"}, "lone: one machine is not a ranking: found only"},
      {{"rank", "--slower-by", "101", "ok.json", "lone"},
       "--slower-by: must be a whole number from 0 to 100, not 101"},
      {{"rank", "--format", "xml", "ok.json"}, "xml"},
      // What a path holds is decided alike for every verb; a verb that
      // cannot read it names the one that can.
      {{"show", "empty"}, "empty: no result files in the folder"},
      {{"show", "mixed"},
       "mixed: holds both series files (a.json) and result files (run.txt); "
       "a folder is one or the other"},
      {{"compare", "ok.json", "mixed"}, "mixed: holds both series files"},
      {{"show", "series"},
       "series: holds 2 series files: rank them with complex32dynamic-stats "
       "rank series"},
      {{"compare", "lone", "ok.json"},
       "lone: holds 1 series file: name it, as lone/only.json"},
  };
  for (const Case &c : cases) {
    // Adds the expected message to any failure, naming the case; the checks are EXPECTs, so later
    // cases still run.
    SCOPED_TRACE(c.message);
    const ChildResult result = stats(c.arguments);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.output, "") << "no partial table";
    EXPECT_EQ(result.error.rfind("complex32dynamic-stats: ", 0), 0u)
        << result.error;
    EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
    // Exactly one newline means the message is a single, finished line.
    EXPECT_EQ(std::count(result.error.begin(), result.error.end(), '\n'), 1)
        << result.error;
  }
}

} // namespace

} // namespace complex32dynamic_stats
