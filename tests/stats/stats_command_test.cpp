// show and compare end to end: their outputs in every format, the picture,
// help, and input they must turn away without a partial table.

#include <gtest/gtest.h>

#include "analyse/analysis.hpp"
#include "model/series.hpp"
#include "read/context_fields.hpp"
#include "read/series_writer.hpp"
#include "support/series_builder.hpp"
#include "support/stats_tool.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <utility>

namespace complex32dynamic_stats {

using namespace test_support;

namespace {

using json = nlohmann::ordered_json;

// Counts line ends, not lines: a last line without one adds nothing, and "\r\n" counts once, so
// the same expected numbers hold on Windows.
std::size_t line_count(const std::string &text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// 91 characters without a space, so no wrapping can bring it within 80 columns. The width check
// below lets a line run over only if it is such a single word.
constexpr const char *long_path =
    "/opt/benchmarks/complex32dynamic-builds/2026-12-15/"
    "release-with-debug-info/complex32dynamic";

// A series from a machine with long names, short and wide enough to draw
// every warning.
std::string long_winded_series(const std::string &cpu, double seconds,
                               bool on_windows = false) {
  std::vector<RunFigures> runs;
  // Each run takes 1.3 times as long as the one before: from 1e-3 s the five take 0.001, 0.0013,
  // 0.00169, 0.002197 and 0.0028561 s. Five is also below the 6 runs that a 95 % interval needs.
  for (int run = 0; run < 5; ++run, seconds *= 1.3)
    runs.push_back(run_taking(seconds));
  Series series = recorded_series(std::move(runs));
  SeriesContext &context = *series.context;
  // The assignment replaces the whole machine, so nothing that recorded_series put there stays
  // behind. The later tests look for some of these words in the output, so a change here must be
  // matched there.
  context.machine = {.cpu = cpu,
                     .logical_processors = 64,
                     .os = "Linux",
                     .os_version = "6.18.44-generic-build-7",
                     .c_library = "glibc",
                     .c_library_version = "2.36",
                     .cpu_governor = "powersave",
                     .host_name = "a-host-with-a-long-name",
                     .name = "rack-12-unit-07-a-long-name"};
  // What the tool records on Windows: no library version, no governor.
  if (on_windows)
    context.machine = {.cpu = cpu,
                       .logical_processors = 64,
                       .os = "Windows",
                       .os_version = "6.1.7601",
                       .c_library = "msvcrt",
                       .c_library_version = "",
                       .cpu_governor = "",
                       .host_name = "A-HOST-WITH-A-LONG-NAME",
                       .name = "rack-12-unit-07-a-long-name"};
  context.program_path = long_path;
  context.program_sha256 = std::string(64, 'c');
  // 30 runs asked for against the 5 held above agrees with the interrupted mark set below.
  context.runs_requested = 30;
  // WindowsMachineLineHasNoDanglingSpace looks for this processor number in the report.
  context.pinned_cpu = 17;
  context.interrupted = true;
  return series_file_text(series);
}

// The text with its wrapped lines joined again.
std::string unwrapped(const std::string &text) {
  std::string joined;
  // The carriage returns go first: in "\r\n  word" one would otherwise stay in the joined text,
  // just before the space, and break up the sentences the tests search for.
  std::remove_copy(text.begin(), text.end(), std::back_inserter(joined), '\r');
  // Only a line end followed by spaces is folded: "four runs\n  are few" becomes "four runs are
  // few", while a line that starts in the first column keeps its line end. It relies on wrapped
  // lines being indented.
  return std::regex_replace(joined, std::regex("\n +"), " ");
}

// Gives the tests two series of 12 runs to work on, "base" and the quicker "new". Its files are
// made afresh for each test, so a test may add runs of its own beside them.
class Reports : public StatsTool {
protected:
  void SetUp() override {
    // The override hides the base class's SetUp, which must therefore be called by hand, and
    // before anything is written.
    StatsTool::SetUp();
    write_result_folder("base", 12, 0.00100, 0.00001);
    // Times of 0.8 of base's make the rates about 1.25 times as high. The slowest run here,
    // 0.00080 + 11 * 0.00001 = 0.00091 s, is still quicker than base's quickest, so the two do not
    // overlap and compare must tell them apart.
    write_result_folder("new", 12, 0.00080, 0.00001);
  }
};

TEST_F(Reports, HelpForTheToolAndEachVerbFitsATerminal) {
  // One call uses -h, so that the short form is tried as well as the long one.
  const std::vector<std::vector<std::string>> calls = {{"--help"},
                                                       {"run", "--help"},
                                                       {"show", "--help"},
                                                       {"compare", "-h"},
                                                       {"rank", "--help"}};
  for (const auto &arguments : calls) {
    SCOPED_TRACE(arguments.front());
    const ChildResult result = stats(arguments);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_NE(result.output.find("Usage:"), std::string::npos);
    EXPECT_EQ(result.error, "");
    std::istringstream lines(result.output);
    // getline takes off the '\n' but leaves the '\r' of a Windows line end, which fills no column;
    // such a line may hold 81 characters.
    for (std::string line; std::getline(lines, line);)
      EXPECT_LE(line.size(), 80u + (line.ends_with('\r') ? 1 : 0)) << line;
  }
  // compare's two arguments by the names the reports give them.
  const ChildResult compare = stats({"compare", "--help"});
  EXPECT_NE(compare.output.find("compare [OPTIONS] BASE NEW"),
            std::string::npos)
      << compare.output;
}

TEST_F(Reports, ShowSummarisesEachTestInEveryFormat) {
  const ChildResult text = stats({"show", "base"});
  EXPECT_EQ(text.exit_code, 0) << text.error;
  EXPECT_NE(text.output.find("base: 12 runs (a folder of result files)"),
            std::string::npos)
      << text.output;
  // The line end before and the space after tie the name to the start of a table row, so that the
  // word elsewhere in the report does not count.
  for (const char *test : {"\ninteger ", "\nfloat ", "\ndna "})
    EXPECT_NE(text.output.find(test), std::string::npos) << test;

  const ChildResult markdown = stats({"show", "--format", "markdown", "base"});
  EXPECT_NE(markdown.output.find("| test | runs | median |"), std::string::npos)
      << markdown.output;

  const ChildResult csv = stats({"show", "--format", "csv", "base", "new"});
  EXPECT_EQ(csv.output.substr(0, csv.output.find(line_end)),
            "series,test,runs,median,ci_low,ci_high,ci_coverage,p10,p90,min,"
            "max");
  // One header line, then a row for each of 3 tests in each of 2 series: 1 + 2 * 3 = 7.
  EXPECT_EQ(line_count(csv.output), 7u);

  const ChildResult json_result = stats({"show", "--format", "json", "base"});
  const json report = json::parse(json_result.output);
  const json &tests = report["series"][0]["tests"];
  ASSERT_EQ(tests.size(), 3u);
  // Checks the order the figures must have, not their values, which statistics_test.cpp works out.
  // The interval and the percentiles are not compared with each other, as neither need lie within
  // the other.
  for (const json &test : tests) {
    EXPECT_EQ(test["runs"], 12);
    EXPECT_LE(test["ci_low"].get<double>(), test["median"].get<double>());
    EXPECT_LE(test["median"].get<double>(), test["ci_high"].get<double>());
    EXPECT_LE(test["min"].get<double>(), test["p10"].get<double>());
    EXPECT_LE(test["p90"].get<double>(), test["max"].get<double>());
  }
  // Twelve runs within 11 % of each other: intervals well within 5 %.
  EXPECT_EQ(report["warnings"], json::array());
}

TEST_F(Reports, ShowWarnsOfFewRuns) {
  // Taken from the tool's own limit, so the test stays one run below it if the limit moves.
  const std::size_t runs = fewest_runs - 1;
  // A step of 0 makes the runs alike, so that their spread gives no cause for a warning.
  write_result_folder("few", runs, 0.001, 0);
  const ChildResult result = stats({"show", "few"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_NE(result.output.find("Warning: few: only " + std::to_string(runs) +
                               " runs"),
            std::string::npos)
      << result.output;
}

// Below 6 runs no two runs bound a 95 % interval: every format says what
// the range it gives instead is worth.
TEST_F(Reports, TooFewRunsForAnIntervalSayWhatTheRangeIsWorth) {
  // Four runs lie just below the limit of 6 and six just on it. The range of n runs holds the
  // median with probability 1 - 2 / 2^n: 1 - 2/16 = 0.875 for four, 1 - 2/64 = 0.96875 for six.
  write_result_folder("four", 4, 0.001, 0.00001);
  write_result_folder("six", 6, 0.001, 0.00001);
  const std::string note = "4 runs are too few for a 95 % interval of the "
                           "median (6 are needed); the range of the runs is "
                           "shown instead, which holds the median with 87.5 % "
                           "confidence.";
  for (const char *format : {"text", "markdown"}) {
    SCOPED_TRACE(format);
    const ChildResult show = stats({"show", "--format", format, "four", "six"});
    EXPECT_NE(unwrapped(show.output).find(note), std::string::npos)
        << show.output;
    // The count covers the whole output, so in markdown too an asterisk may serve as nothing but
    // this mark: one in each of the three rows of "four", one before the note, none for "six".
    EXPECT_EQ(std::count(show.output.begin(), show.output.end(), '*'), 3 + 1)
        << "each test of four, and the note";
    // The short series is now the second one: the note must come whichever side lacks runs.
    const ChildResult compare =
        stats({"compare", "--format", format, "six", "four"});
    EXPECT_NE(unwrapped(compare.output).find(note), std::string::npos)
        << compare.output;
  }
  const ChildResult csv = stats({"show", "--format", "csv", "four", "six"});
  EXPECT_NE(csv.output.find("four,integer,4,"), std::string::npos);
  // CSV is checked by its ci_coverage column rather than by the note's wording.
  EXPECT_NE(csv.output.find(",0.875,"), std::string::npos) << csv.output;
  const json report =
      json::parse(stats({"compare", "--format", "json", "six", "four"}).output);
  // "four" was given second and so is "new"; "six" is "base" and reaches the 95 %.
  EXPECT_EQ(report["tests"][0]["new"]["ci_coverage"], 0.875);
  EXPECT_EQ(report["tests"][0]["base"]["ci_coverage"], 0.96875);
}

TEST_F(Reports, CompareGivesRatioIntervalPValueAndVerdict) {
  struct Case {
    const char *base;
    const char *candidate;
    const char *verdict;
    bool p_below_significance;
  };
  // Half the runs ten times faster than the rest, and each run of "higher"
  // 5 % faster than its match: the ranks differ, but a median between two
  // such clusters is too uncertain for its ratio's interval to exclude 1.
  for (std::size_t run = 0; run < 12; ++run) {
    const double seconds = run % 2 == 0 ? 0.001 : 0.0001;
    const std::string file = "/run" + std::to_string(run) + ".txt";
    write("split" + file, result_file_with(seconds, seconds, seconds));
    // A time divided by 1.05 is a rate 1.05 times as high, as the rate is the work over the time.
    const double faster = seconds / 1.05;
    write("split_higher" + file, result_file_with(faster, faster, faster));
  }
  // The swapped pair shows that the verdict follows the order of the arguments. For the split
  // pair, each of base's 6 fast runs beats the 6 slow ones opposite and nothing else wins: U = 36
  // against a mean of 72, z about 2.1, p about 0.034. The p-value alone would call that a
  // difference; the verdict also needs an interval that leaves out 1.
  const Case cases[] = {{"base", "new", "faster", true},
                        {"new", "base", "slower", true},
                        {"base", "base", "no clear difference", false},
                        {"split", "split_higher", "no clear difference", true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.base) + " against " + c.candidate);
    const ChildResult result =
        stats({"compare", "--format", "json", c.base, c.candidate});
    ASSERT_EQ(result.exit_code, 0) << result.error;
    const json report = json::parse(result.output);
    ASSERT_EQ(report["tests"].size(), 3u);
    for (const json &test : report["tests"]) {
      EXPECT_EQ(test["verdict"], c.verdict);
      for (const char *side : {"base", "new"}) {
        EXPECT_EQ(test[side]["runs"], 12);
        for (const char *key : {"median", "ci_low", "ci_high"})
          EXPECT_TRUE(test[side][key].is_number()) << side << " " << key;
      }
      const double ratio = test["ratio"];
      EXPECT_LE(test["ratio_ci_low"].get<double>(), ratio);
      EXPECT_GE(test["ratio_ci_high"].get<double>(), ratio);
      // Holds for "base" against itself as well, where the ranks give no evidence and p is 1.
      EXPECT_GT(test["p_value"].get<double>(), 0);
      // Compared with the tool's own significance level, so the cases say on which side p falls
      // and not what it is.
      EXPECT_EQ(test["p_value"].get<double>() < significance,
                c.p_below_significance);
    }
    EXPECT_EQ(report["notes"].size(), 1u) << "folders carry no context";
  }
}

// Whatever the series file records of its program, machine and settings, the
// JSON reports of every verb carry.
TEST_F(Reports, JsonCarriesEveryFieldOfTheContext) {
  write("known.json", series_file_text(recorded_series(
                          std::vector<RunFigures>(12, run_taking(0.001)))));
  // compare and rank get the one file twice: only the context matters here, and either copy
  // carries it.
  const std::vector<std::vector<std::string>> calls = {
      {"show", "known.json"},
      {"compare", "known.json", "known.json"},
      {"rank", "known.json", "known.json"}};
  for (const auto &arguments : calls) {
    SCOPED_TRACE(arguments.front());
    std::vector<std::string> with_format = arguments;
    // The verb must stay first, so the options go in just after it.
    with_format.insert(with_format.begin() + 1, {"--format", "json"});
    const ChildResult result = stats(with_format);
    ASSERT_EQ(result.exit_code, 0) << result.error;
    const json report = json::parse(result.output);
    // The verbs keep the context in different places: show under its list of series, compare under
    // each side, rank under its list of machines.
    const json &context =
        arguments.front() == "show"      ? report["series"][0]["context"]
        : arguments.front() == "compare" ? report["new"]["context"]
                                         : report["machines"][0]["context"];
    ASSERT_TRUE(context.is_object()) << report;
    // The equal count, together with the loop's look at each key of the table, also catches a
    // field that the report has and the table lacks.
    EXPECT_EQ(context.size(), context_fields.size()) << context;
    for (const ContextField &field : context_fields)
      EXPECT_FALSE(context[field.report_key].is_null())
          << field.report_key << " in " << context;
  }
}

// Names from other hosts are outside input: a JSON report of them is still
// JSON, with the controls a terminal obeys escaped, C1 ones too, and a name
// that is not UTF-8 given with U+FFFD for its stray bytes.
TEST_F(Reports, JsonStaysJsonWhateverTheNames) {
  Series odd = recorded_series(std::vector<RunFigures>(12, run_taking(0.001)));
  // The literal is split because a hex escape takes in all the hex digits that follow: "\x9b2"
  // would be one escape too large for a char, not U+009B and a "2".
  odd.context->machine.host_name = "csi\xc2\x9b"
                                   "2J esc\x1b[31m del\x7f";
  write("odd.json", series_file_text(odd));
  std::string folder = "folder";
#ifndef _WIN32
  // Latin-1, as an older system may name its files.
  folder = "caf\xe9";
#endif
  write_result_folder(folder, 12, 0.001, 0.00001);
  const std::vector<std::vector<std::string>> calls = {
      {"show", "odd.json", folder},
      {"compare", "odd.json", folder},
      {"rank", "odd.json", folder}};
  for (const auto &arguments : calls) {
    SCOPED_TRACE(arguments.front());
    std::vector<std::string> with_format = arguments;
    with_format.insert(with_format.begin() + 1, {"--format", "json"});
    const ChildResult result = stats(with_format);
    ASSERT_EQ(result.exit_code, 0) << result.error;
    // accept only says whether the text parses and does not throw, so a failure can show the
    // output itself.
    EXPECT_TRUE(json::accept(result.output)) << result.output;
    EXPECT_NE(result.output.find("csi\\u009b2J esc\\u001b[31m del\\u007f"),
              std::string::npos)
        << result.output;
    // The escaped form above could stand beside a raw copy elsewhere in the report; this makes
    // sure that no such copy is there.
    for (const char *raw : {"\x1b", "\x7f", "\xc2\x9b"})
      EXPECT_EQ(result.output.find(raw), std::string::npos) << result.output;
#ifndef _WIN32
    // EF BF BD is U+FFFD in UTF-8, here in the place of the single byte E9.
    EXPECT_NE(result.output.find("caf\xef\xbf\xbd"), std::string::npos)
        << result.output;
#endif
  }
}

TEST_F(Reports, CompareGivesTheSameOutputForTheSameInputs) {
  for (const char *format : {"text", "markdown", "csv", "json"}) {
    SCOPED_TRACE(format);
    // The ratio's interval comes from random resampling, so equal output depends on the generator
    // starting from the same fixed seed in both calls.
    const ChildResult first =
        stats({"compare", "--format", format, "base", "new"});
    const ChildResult again =
        stats({"compare", "--format", format, "base", "new"});
    EXPECT_EQ(first.exit_code, 0);
    EXPECT_EQ(first.output, again.output);
  }
  // Two empty outputs would also be equal; this shows that there is a report to compare.
  const ChildResult text = stats({"compare", "base", "new"});
  EXPECT_NE(text.output.find("faster"), std::string::npos) << text.output;
}

TEST_F(Reports, TextFitsEightyColumnsAndLosesNothing) {
  write(
      "a.json",
      long_winded_series(
          "Example Processor 9000 Eight-Core with a Long Brand String", 1e-3));
  write("b.json", long_winded_series("Other Example Processor 7000", 8e-4));
  const std::vector<std::vector<std::string>> calls = {
      {"show", "a.json", "b.json"}, {"compare", "a.json", "b.json"}};
  for (const auto &arguments : calls) {
    SCOPED_TRACE(arguments.front());
    const ChildResult text = stats(arguments);
    ASSERT_EQ(text.exit_code, 0) << text.error;
    std::istringstream lines(text.output);
    for (std::string line; std::getline(lines, line);) {
      // getline leaves the '\r' of a Windows line end, which must not count as a column.
      if (line.ends_with('\r'))
        line.pop_back();
      // Drops the indent. For "  ab cd", 7 long, the first other character is at 2, and 2 % 8 is
      // still 2. In a line with nothing but spaces the search gives npos, and the remainder brings
      // it down to at most the line's size, where substr does not throw; for an empty line npos %
      // 1 is 0.
      const std::string words =
          line.substr(line.find_first_not_of(' ') % (line.size() + 1));
      // Only a word longer than a line, such as a path, may run past.
      EXPECT_TRUE(line.size() <= 80 || words.find(' ') == std::string::npos)
          << line;
      // A line that begins with "%" would mean that the wrapping parted the sign from its number.
      EXPECT_FALSE(words.starts_with('%')) << "a figure keeps its %";
    }
    // Searched for in the text as printed, not in the joined one: the path must stand in one piece
    // to be copied.
    EXPECT_NE(text.output.find(long_path), std::string::npos) << text.output;

    // What the text says in wrapped lines, json says in whole ones.
    std::vector<std::string> arguments_json = arguments;
    arguments_json.insert(arguments_json.begin() + 1, {"--format", "json"});
    const json report = json::parse(stats(arguments_json).output);
    const std::string joined = unwrapped(text.output);
    const json &remarks =
        arguments.front() == "show" ? report["warnings"] : report["notes"];
    // The counts are exact, so that a remark added or dropped for these series shows here; the
    // loop below would not notice one that both formats lack.
    EXPECT_EQ(remarks.size(), arguments.front() == "show" ? 12u : 1u);
    for (const json &remark : remarks)
      EXPECT_NE(joined.find(remark.get<std::string>()), std::string::npos)
          << remark;
  }
}

TEST_F(Reports, WindowsMachineLineHasNoDanglingSpace) {
  // The Windows machine has an empty library version and an empty governor, so the line has two
  // gaps to close: "msvcrt" must be followed at once by its comma, and the processor must come
  // next.
  write("w.json", long_winded_series("Example Processor 9000", 1e-3, true));
  const ChildResult text = stats({"show", "w.json"});
  ASSERT_EQ(text.exit_code, 0) << text.error;
  EXPECT_NE(unwrapped(text.output)
                .find("Windows 6.1.7601, msvcrt, pinned to processor 17"),
            std::string::npos)
      << text.output;
  // Looked for in the text as printed, because unwrapped folds a line end and the indent after it
  // into a space and would hide a trailing one.
  EXPECT_EQ(text.output.find(" \n"), std::string::npos) << text.output;
}

// A name whose cut must fall between whole UTF-8 characters.
std::string accented_name() {
  // The single "a" shifts the two-byte characters to odd offsets: they take bytes 1-2, 3-4 and so
  // on to 59-60. A cut after any even number of bytes from 2 to 60 thus falls inside a character.
  // The whole name is 67 bytes but 37 characters long.
  std::string name = "a";
  for (int k = 0; k < 30; ++k)
    name += "\xc3\xa9";
  return name + "x.json";
}

// Every kind of picture the tool draws, parsed by xmllint: the plain ones,
// long names cut in whole characters, names that XML must escape, and a run
// beyond the axis.
TEST_F(Reports, PicturesAreWellFormedXml) {
#ifdef _WIN32
  GTEST_SKIP() << "xmllint does not run under Windows: the pictures are not "
                  "parsed as XML";
#else
  const std::filesystem::path xmllint = "/usr/bin/xmllint";
  if (!std::filesystem::exists(xmllint))
    GTEST_SKIP() << "xmllint (libxml2-utils) is missing: the pictures are not "
                    "parsed as XML";
  // Both files are called series.json, so that the picture can tell them apart only by their
  // folders.
  write("gcc-build/series.json", long_winded_series("P", 1e-3));
  write("clang-build/series.json", long_winded_series("P", 8e-4));
  write(accented_name(), long_winded_series("P", 9e-4));
  // Holds "&", "<", ">" and quotes, which would break the markup if written as they are.
  write_result_folder("R&D <\"fast\">", 12, 0.00090, 0.00001);
  write_result_folder("cold", 12, 0.00080, 0.00001);
  // A 13th run beside the 12, ten times as slow as them in its first figure, to draw the mark for
  // runs beyond the axis.
  write("cold/run-cold.txt", result_file_with(0.008, 0.016, 0.004));
  const std::vector<std::vector<std::string>> calls = {
      {"show", "--plot", "show.svg", "base", "new"},
      {"compare", "--plot", "compare.svg", "base", "new"},
      {"compare", "--plot", "long.svg", "gcc-build/series.json",
       "clang-build/series.json"},
      {"show", "--plot", "accented.svg", accented_name()},
      {"compare", "--plot", "escaped.svg", "base", "R&D <\"fast\">"},
      {"compare", "--plot", "cold.svg", "base", "cold"}};
  for (const auto &arguments : calls) {
    SCOPED_TRACE(arguments[2]);
    ASSERT_EQ(stats(arguments).exit_code, 0);
    // xmllint --noout prints nothing but errors and fails on what is not well-formed, bytes
    // outside UTF-8 included, which is how a name cut inside a character would show.
    const ChildResult result = run_child(
        {{xmllint.string(), "--noout", (root_ / arguments[2]).string()},
         root_,
         root_ / ".io"},
        "");
    EXPECT_EQ(result.exit_code, 0) << result.error;
  }
#endif
}

TEST_F(Reports, PlotIsOneSelfContainedPicture) {
  const std::vector<std::vector<std::string>> calls = {
      {"show", "--plot", "show.svg", "base", "new"},
      {"compare", "--plot", "compare.svg", "base", "new"}};
  for (const auto &arguments : calls) {
    SCOPED_TRACE(arguments.front());
    ASSERT_EQ(stats(arguments).exit_code, 0);
    const std::string svg = read(arguments[2]);
    // rfind from position 0 can match only at the very start, where an XML declaration must stand:
    // not even a space may come before it.
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    // It scales to the width it is shown at: a viewBox and no size.
    const std::string header = svg.substr(svg.find("<svg "));
    // Only the opening tag is kept, since the shapes inside the picture have widths and heights of
    // their own.
    const std::string start = header.substr(0, header.find('>'));
    EXPECT_EQ(start.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                          "viewBox=\"0 0 900.0 ",
                          0),
              0u)
        << start;
    EXPECT_EQ(start.find(" width="), std::string::npos) << start;
    EXPECT_EQ(start.find(" height="), std::string::npos) << start;
    for (const char *test : {">integer<", ">float<", ">dna<"})
      EXPECT_NE(svg.find(test), std::string::npos) << test;
    // Each of these is a way for a picture to run code or fetch something from elsewhere. The
    // namespace in the opening tag holds an address too, but it is only a name and nothing loads
    // it.
    for (const char *outside : {"<script", "href", "url(", "@import"})
      EXPECT_EQ(svg.find(outside), std::string::npos) << outside;
    // 24 runs in each of three panels.
    EXPECT_EQ(occurrences(svg, "<circle"), 72u);
  }
}

// A figure no machine can give, as the largest double or a billionth of a
// billionth, is refused with one line naming it, as NaN is: its median
// would be infinite, or its ratios beyond what a double holds.
TEST_F(Reports, FiguresBeyondWhatAMachineGivesAreRefused) {
  // In each case just one figure is out of range, so the message must name that one: the rate
  // above 1e9, the rate below 1e-9, then the seconds above 1e9.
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
    // All 30 runs hold the same bad figure, yet the message names results[0]: reading must stop at
    // the first.
    for (int run = 0; run < 30; ++run) {
      RunFigures figures;
      for (TestFigures &test : figures)
        test = {one.seconds, one.rate};
      series.runs.push_back(figures);
    }
    // The writer puts such figures down as they are; the refusal tested here comes from reading
    // them back.
    write(one.file, series_file_text(series));
    const ChildResult result = stats({"show", one.file});
    EXPECT_EQ(result.exit_code, 2) << one.file;
    EXPECT_NE(result.error.find(one.message), std::string::npos)
        << result.error;
  }
  // The same limits hold for a folder of result files: here only the third test's 2e9 s is beyond
  // them.
  write("runs/1.txt", result_file_with(0.001, 0.002, 2e9));
  const ChildResult folder = stats({"show", "runs"});
  EXPECT_EQ(folder.exit_code, 2);
  EXPECT_NE(folder.error.find("beyond what a machine can give (1e-9 to 1e9); "
                              "the file was edited"),
            std::string::npos)
      << folder.error;
}

// The report is read on the screen; the picture's loss does not take it.
TEST_F(Reports, APictureThatCannotBeWrittenLeavesTheReport) {
  for (const char *verb : {"show", "compare"}) {
    SCOPED_TRACE(verb);
    // The report without a picture, to compare with: a failed picture may change neither its words
    // nor its length.
    const ChildResult whole = stats({verb, "base", "new"});
    const ChildResult result =
        stats({verb, "--plot", "no/such/dir/x.svg", "base", "new"});

    // Not the 2 that refused input gives: the input was good and the report is complete.
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.output, whole.output);
    // The system's reason after the colon is left out of the check, as its wording differs between
    // systems.
    EXPECT_EQ(result.error.rfind("complex32dynamic-stats: cannot write "
                                 "no/such/dir/x.svg: ",
                                 0),
              0u)
        << result.error;
    EXPECT_EQ(line_count(result.error), 1u) << result.error;
  }
}

TEST_F(Reports, PlotNamesEachSeriesApartInWholeCharacters) {
  write("gcc-build/series.json", long_winded_series("P", 1e-3));
  write("clang-build/series.json", long_winded_series("P", 8e-4));
  const std::string accented = accented_name();
  write(accented, long_winded_series("P", 9e-4));
  ASSERT_EQ(stats({"compare", "--plot", "compare.svg", "gcc-build/series.json",
                   "clang-build/series.json"})
                .exit_code,
            0);
  const std::string svg = read("compare.svg");
  // The closing tag makes each label a whole one: "gcc-build" cannot be found by way of
  // "gcc-build/series.json". Both the short and the full name must appear in the picture.
  for (const char *label :
       {"</tspan> gcc-build</text>", "</tspan> clang-build</text>",
        "</tspan> gcc-build/series.json</text>",
        "</tspan> clang-build/series.json</text>"})
    EXPECT_NE(svg.find(label), std::string::npos) << label;
  EXPECT_NE(svg.find("not the spread of the runs"), std::string::npos);

  // Checks only that the picture gets drawn; PicturesAreWellFormedXml parses one of the same name.
  ASSERT_EQ(stats({"show", "--plot", "show.svg", accented}).exit_code, 0);
}

TEST_F(Reports, PlotCountsFarRunsAtTheEdgeOfOneAxis) {
  // One cold run, ten times slower than the rest of its series.
  write_result_folder("cold", 12, 0.00080, 0.00001);
  // With this file the series has 13 runs, and the 13th is far from the rest in all three tests.
  write("cold/run-cold.txt", result_file_with(0.008, 0.016, 0.004));
  ASSERT_EQ(stats({"compare", "--plot", "cold.svg", "base", "cold"}).exit_code,
            0);
  const std::string svg = read("cold.svg");
  // 3 * 24 = 72 circles for 75 runs: the three cold figures are missing here and must turn up as
  // the marks counted below.
  EXPECT_EQ(occurrences(svg, "<circle"), 3u * (12 + 12))
      << "the cold run is not a dot";
  std::size_t markers = 0;
  for (std::size_t at = svg.find("class=\"beyond\""); at != std::string::npos;
       at = svg.find("class=\"beyond\"", at + 1)) {
    ++markers;
    // ">1</text" is 8 characters, from the end of the opening tag on. A count of two digits would
    // fill the same 8 with ">10</tex" and not match.
    EXPECT_EQ(svg.substr(svg.find('>', at), 8), ">1</text") << "one run";
  }
  EXPECT_EQ(markers, 3u) << "one per test";
  // Every panel is drawn on the same axis: its ticks are the same.
  const std::regex tick("class=\"tick\">([^<]*)<");
  std::vector<std::string> ticks;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), tick);
       it != std::sregex_iterator(); ++it)
    ticks.push_back((*it)[1]);
  ASSERT_EQ(ticks.size() % 3, 0u);
  // The ticks were gathered in the order of the file, panel by panel, so the k-th of the first
  // third belongs with the k-th of the other two.
  const std::size_t per_panel = ticks.size() / 3;
  for (std::size_t k = 0; k < per_panel; ++k) {
    EXPECT_EQ(ticks[k], ticks[per_panel + k]);
    EXPECT_EQ(ticks[k], ticks[2 * per_panel + k]);
  }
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

  // Without --skip-invalid the bad files are all named and nothing is shown. The folder "old" is
  // not mentioned yet, hence two lines and not three.
  const ChildResult refused = stats({"show", "fleet"});
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_EQ(refused.output, "");
  EXPECT_EQ(line_count(refused.error), 2u) << refused.error;
  EXPECT_EQ(refused.error.rfind("complex32dynamic-stats: fleet", 0), 0u)
      << refused.error;
  for (const std::string &message : bad)
    EXPECT_NE(refused.error.find(message), std::string::npos) << refused.error;

  const ChildResult skipped = stats({"show", "--skip-invalid", "fleet"});
  EXPECT_EQ(skipped.exit_code, 0) << skipped.error;
  EXPECT_NE(skipped.output.find("fleet: 5 runs"), std::string::npos)
      << skipped.output;
  // The two bad files and the folder "old".
  EXPECT_EQ(line_count(skipped.error), 3u) << skipped.error;
  EXPECT_EQ(skipped.error.rfind("complex32dynamic-stats: left out fleet", 0),
            0u)
      << skipped.error;
  // Ties the order down as well: the line on the folder comes first and the first skipped file
  // directly after it.
  EXPECT_NE(
      skipped.error.find("old: a folder, whose files are read only if named" +
                         std::string(line_end) +
                         "complex32dynamic-stats: skipped fleet"),
      std::string::npos)
      << skipped.error;
  for (const std::string &message : bad)
    EXPECT_NE(skipped.error.find(message), std::string::npos) << skipped.error;

  write("strays/notes.txt", "nothing here\n");
  // Skipping must not leave a series without runs: "fleet" still has its five, but "strays" has
  // none once its one file is left out, and that refuses the whole call.
  const ChildResult none =
      stats({"compare", "--skip-invalid", "fleet", "strays"});
  EXPECT_EQ(none.exit_code, 2);
  EXPECT_NE(none.error.find("strays: no valid result files in the folder (1 "
                            "skipped)"),
            std::string::npos)
      << none.error;
}

TEST_F(Reports, AFolderOfMachineFoldersSaysHowToNameThem) {
  // "machines" itself holds no file, only the two folders, so the message can give their number
  // and the pattern that names them.
  write_result_folder("machines/a", 3, 0.001, 0.00001);
  write_result_folder("machines/b", 3, 0.001, 0.00001);
  const ChildResult result = stats({"show", "machines"});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.error.find("machines: no result files in the folder; it "
                              "holds 2 folders: name each one that holds "
                              "result files, as machines/*/"),
            std::string::npos)
      << result.error;
}

TEST_F(Reports, BadInputGivesOneLineAndStatusTwo) {
  // A file whose name starts with a dot is passed over and not reported as a broken result: the
  // expected message calls this folder empty of result files.
  write("empty/.keep", "");
  write("garbled/run.txt",
        result_file_with(0.001, 0.002, 0.003).replace(124, 4, "0.0o"));
  // The length is given because the text holds zero bytes, at the first of which a plain C string
  // would end. The literal is split so that the "E" is not read as a third hex digit.
  write("binary/run.bin", std::string("\x7f"
                                      "ELF\x02\x01\x01\0\0\0",
                                      10));
  // Breaks off within the list of results, as a file does whose writing was cut short.
  write("broken.json", "{\"format_version\": 1,\n\"results\": [\n");
  write("future.json", "{\"format_version\": 2}\n");
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // The messages are the parts that matter and may be as short as the bad word itself. The numbers
  // lie just outside their ranges: 0 runs where 1 is the least, -1 warm-up, a name of 201 bytes
  // where 200 may pass.
  const Case cases[] = {
      {{}, "name a verb: run, show, compare, rank or drain-plan"},
      {{"frobnicate"},
       "unknown verb \"frobnicate\" (run, show, compare, rank or drain-plan)"},
      {{"show", "--colour", "base"}, "--colour"},
      {{"show", "--format", "xml", "base"}, "xml"},
      {{"show"}, "series is required"},
      {{"compare", "base"}, "compare needs two series, BASE and NEW"},
      {{"run"}, "--output is required"},
      {{"show", "base", "nowhere"}, "nowhere: no such file or folder"},
      {{"show", "empty"}, "empty: no result files in the folder"},
      {{"compare", "base", "garbled"}, ":6: garbled seconds \"0.0o1\""},
      {{"show", "binary"}, ":1: not a result file: not a text file"},
      {{"show", "broken.json"},
       "broken.json: not a series file: it ends before its end: was the play "
       "interrupted?"},
      {{"compare", "future.json", "base"},
       "future.json: unknown series format version 2 (this tool reads 1)"},
      {{"run", "--program", "nowhere", "-o", "s.json"},
       "nowhere: no such program"},
      {{"run", "--program", "empty", "-o", "s.json"},
       "empty: a folder, not a program"},
      {{"run", "--runs", "0", "-o", "s.json"},
       "--runs: must be a whole number from 1 to 100000, not 0"},
      {{"run", "--warmup", "-1", "-o", "s.json"},
       "--warmup: must be a whole number from 0 to 1000000, not -1"},
      {{"run", "--cpu", "first", "-o", "s.json"},
       "--cpu: must be a whole number from 0 up, not first"},
      {{"run", "--name", "", "-o", "s.json"},
       "--name: must be 1 to 200 bytes long"},
      {{"run", "--name", std::string(201, 'x'), "-o", "s.json"},
       "--name: must be 1 to 200 bytes long"},
      {{"run", "--name", "lab\n7", "-o", "s.json"},
       "--name: must not hold control characters"},
  };
  for (const Case &c : cases)
    expect_refused(c.arguments, c.message);
}

} // namespace

} // namespace complex32dynamic_stats

int main(int argc, char **argv) {
  // Must come before the launcher is read: it takes the test framework's own options out of argv
  // and lowers argc, so that an option such as --gtest_filter does not end up in the launcher.
  testing::InitGoogleTest(&argc, argv);
  // What is left after the program's name is the command that starts programs under an emulator.
  // With no arguments the launcher stays empty and programs are started directly.
  test_support::launcher.assign(argv + 1, argv + argc);
  return RUN_ALL_TESTS();
}
