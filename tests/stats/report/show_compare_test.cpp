// show and compare end to end: their outputs in every format, what they
// conclude, and the notes and warnings they give, fitted to a terminal.

#include "analyse/analysis.hpp"
#include "model/series.hpp"
#include "read/context_fields.hpp"
#include "read/series_writer.hpp"
#include "support/report_inputs.hpp"
#include "support/series_builder.hpp"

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

TEST_F(Reports, ShowSummarisesEachTestInEveryFormat) {
  const ChildResult text = stats({"show", "base"});
  EXPECT_EQ(text.exit_code, 0) << text.error;
  EXPECT_THAT(text.output,
              HasSubstr("base: 12 runs (a folder of result files)"));
  // The newline before and the space after each name make it a row's label, not a word within a
  // sentence.
  for (const char *test : {"\ninteger ", "\nfloat ", "\ndna "})
    EXPECT_THAT(text.output, HasSubstr(test));

  const ChildResult markdown = stats({"show", "--format", "markdown", "base"});
  EXPECT_THAT(markdown.output, HasSubstr("| test | runs | median |"));

  const ChildResult csv = stats({"show", "--format", "csv", "base", "new"});
  // The header is compared whole, up to the first line end, so adding, renaming or moving a column
  // fails here; scripts that read the CSV by position depend on it.
  EXPECT_EQ(csv.output.substr(0, csv.output.find(line_end)),
            "series,test,runs,median,ci_low,ci_high,ci_coverage,p10,p90,min,"
            "max");
  // One header and a row for each of three tests in two series: 1 + 2 * 3 = 7.
  EXPECT_EQ(line_count(csv.output), 7u);

  const ChildResult json_result = stats({"show", "--format", "json", "base"});
  const json report = json::parse(json_result.output);
  // A reference into report, which must therefore outlive it.
  const json &tests = report["series"][0]["tests"];
  ASSERT_EQ(tests.size(), 3u);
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
  // Taken from the program's own limit, so the test stays one run short of it if the limit
  // changes. The status is still 0: few runs earn a warning, not a failure.
  const std::size_t runs = fewest_runs - 1;
  write_result_folder("few", runs, 0.001, 0);
  const ChildResult result = stats({"show", "few"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_THAT(result.output, HasSubstr("Warning: few: only " +
                                       std::to_string(runs) + " runs"));
}

// Below 6 runs no two runs bound a 95 % interval: every format says what
// the range it gives instead is worth.
TEST_F(Reports, TooFewRunsForAnIntervalSayWhatTheRangeIsWorth) {
  // All n runs fall on one side of the median with probability 2 / 2^n, so their range holds it
  // with 1 - 2/16 = 87.5 % for four runs. Five give 93.75 %, still short of 95 %, and six give 1 -
  // 2/64 = 96.875 %, hence the 6 in the note.
  write_result_folder("four", 4, 0.001, 0.00001);
  write_result_folder("six", 6, 0.001, 0.00001);
  const std::string note = "4 runs are too few for a 95 % interval of the "
                           "median (6 are needed); the range of the runs is "
                           "shown instead, which holds the median with 87.5 % "
                           "confidence.";
  for (const char *format : {"text", "markdown"}) {
    SCOPED_TRACE(format);
    const ChildResult show = stats({"show", "--format", format, "four", "six"});
    EXPECT_THAT(unwrapped(show.output), HasSubstr(note)) << show.output;
    // Every asterisk in the output is counted, so neither format may use one for anything else,
    // such as Markdown emphasis, and the series of six runs must have none.
    EXPECT_EQ(std::count(show.output.begin(), show.output.end(), '*'), 3 + 1)
        << "each test of four, and the note";
    const ChildResult compare =
        stats({"compare", "--format", format, "six", "four"});
    EXPECT_THAT(unwrapped(compare.output), HasSubstr(note)) << compare.output;
  }
  const ChildResult csv = stats({"show", "--format", "csv", "four", "six"});
  EXPECT_THAT(csv.output, HasSubstr("four,integer,4,"));
  EXPECT_THAT(csv.output, HasSubstr(",0.875,"));
  const json report =
      json::parse(stats({"compare", "--format", "json", "six", "four"}).output);
  // four was passed second and so is the new side. 0.875 and 0.96875 are 7/8 and 31/32, which a
  // double holds exactly, so plain equality is right.
  EXPECT_EQ(report["tests"][0]["new"]["ci_coverage"], 0.875);
  EXPECT_EQ(report["tests"][0]["base"]["ci_coverage"], 0.96875);
}

TEST_F(Reports, CompareGivesRatioIntervalPValueAndVerdict) {
  struct Case {
    const char *base;
    const char *candidate;
    const char *verdict;
    // Kept apart from the verdict because the two can disagree: the last case has a p-value below
    // the limit and still no clear difference.
    bool p_below_significance;
  };
  // Half the runs ten times faster than the rest, and each run of "higher"
  // 5 % faster than its match: the ranks differ, but a median between two
  // such clusters is too uncertain for its ratio's interval to exclude 1.
  for (std::size_t run = 0; run < 12; ++run) {
    // Six runs take 0.0001 s and six 0.001 s, so the middle of the twelve lies between the sixth
    // and seventh values, one from each cluster.
    const double seconds = run % 2 == 0 ? 0.001 : 0.0001;
    const std::string file = "/run" + std::to_string(run) + ".txt";
    write("split" + file, result_file_with(seconds, seconds, seconds));
    const double faster = seconds / 1.05;
    write("split_higher" + file, result_file_with(faster, faster, faster));
  }
  // The first two cases swap the same pair, so the verdict must turn round with the order of the
  // arguments. The third sets a series against itself.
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
      // The interval must contain the ratio it belongs to, in every case and whatever the verdict.
      EXPECT_LE(test["ratio_ci_low"].get<double>(), ratio);
      EXPECT_GE(test["ratio_ci_high"].get<double>(), ratio);
      EXPECT_GT(test["p_value"].get<double>(), 0);
      // Compared with the program's own limit, so the expectation is only on which side of it the
      // p-value falls.
      EXPECT_EQ(test["p_value"].get<double>() < significance,
                c.p_below_significance);
    }
    EXPECT_EQ(report["notes"].size(), 1u) << "folders carry no context";
  }
}

// Whatever the series file records of its program, machine and settings, the
// JSON reports of every verb carry.
TEST_F(Reports, JsonCarriesEveryFieldOfTheContext) {
  // A series with its context filled in, unlike the folders other tests use. The same file may
  // serve as both inputs of compare and rank, so one is enough.
  write("known.json", series_file_text(recorded_series(
                          std::vector<RunFigures>(12, run_taking(0.001)))));
  const std::vector<std::vector<std::string>> calls = {
      {"show", "known.json"},
      {"compare", "known.json", "known.json"},
      {"rank", "known.json", "known.json"}};
  for (const auto &arguments : calls) {
    SCOPED_TRACE(arguments.front());
    std::vector<std::string> with_format = arguments;
    // The option goes in after the verb and before the inputs, on a copy, since the list of calls
    // is const.
    with_format.insert(with_format.begin() + 1, {"--format", "json"});
    const ChildResult result = stats(with_format);
    ASSERT_EQ(result.exit_code, 0) << result.error;
    const json report = json::parse(result.output);
    // Each verb keeps the context in a different place, and for compare the new side is looked at.
    // All branches are elements of report, so this refers to it without copying.
    const json &context =
        arguments.front() == "show"      ? report["series"][0]["context"]
        : arguments.front() == "compare" ? report["new"]["context"]
                                         : report["machines"][0]["context"];
    ASSERT_TRUE(context.is_object()) << report;
    // The size catches a field the report has but the table lacks, and the loop one left null. A
    // field added to context_fields must therefore also reach the report and be filled in by
    // recorded_series.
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
  // The bytes C2 9B are U+009B in UTF-8, a C1 control. The literal is split after them because a
  // hex escape takes in every hex digit that follows, and the 2 of 2J would become part of it.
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
    // accept reports malformed JSON as false instead of throwing, and it rejects invalid UTF-8 as
    // well, so a stray byte passed through from the folder's name would fail here.
    EXPECT_TRUE(json::accept(result.output)) << result.output;
    EXPECT_THAT(result.output,
                HasSubstr("csi\\u009b2J esc\\u001b[31m del\\u007f"));
    // The C1 control is sought as its two bytes together, as 9B alone may be part of another
    // character.
    for (const char *raw : {"\x1b", "\x7f", "\xc2\x9b"})
      EXPECT_THAT(result.output, Not(HasSubstr(raw)));
#ifndef _WIN32
    // EF BF BD is U+FFFD in UTF-8: the one stray byte E9 is replaced and the letters before it are
    // kept.
    EXPECT_THAT(result.output, HasSubstr("caf\xef\xbf\xbd"));
#endif
  }
}

// Any time stamp, unseeded random draw or unstable order in a report would make the two outputs
// differ.
TEST_F(Reports, CompareGivesTheSameOutputForTheSameInputs) {
  for (const char *format : {"text", "markdown", "csv", "json"}) {
    SCOPED_TRACE(format);
    const ChildResult first =
        stats({"compare", "--format", format, "base", "new"});
    const ChildResult again =
        stats({"compare", "--format", format, "base", "new"});
    EXPECT_EQ(first.exit_code, 0);
    EXPECT_EQ(first.output, again.output);
  }
  const ChildResult text = stats({"compare", "base", "new"});
  EXPECT_THAT(text.output, HasSubstr("faster"));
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
      if (line.ends_with('\r'))
        line.pop_back();
      // Drops the indent. On a line without words find gives npos, and the remainder brings it
      // back into 0 to line.size(), which substr accepts; a real position is smaller than the
      // divisor and stays as it is.
      const std::string words =
          line.substr(line.find_first_not_of(' ') % (line.size() + 1));
      // Only a word longer than a line, such as a path, may run past.
      if (line.size() > 80) {
        // With the indent gone, a space would mean there were at least two words and so a place to
        // break the line.
        EXPECT_THAT(words, Not(HasSubstr(" "))) << line;
      }
      // Figures are written with a space before the sign, as in 5 %, so wrapping at any space
      // could leave the sign to begin the next line.
      EXPECT_THAT(words, Not(StartsWith("%"))) << "a figure keeps its %";
    }
    // The path must appear in one piece, neither cut short nor broken across lines.
    EXPECT_THAT(text.output, HasSubstr(long_path));

    // What the text says in wrapped lines, json says in whole ones.
    std::vector<std::string> arguments_json = arguments;
    arguments_json.insert(arguments_json.begin() + 1, {"--format", "json"});
    const json report = json::parse(stats(arguments_json).output);
    const std::string joined = unwrapped(text.output);
    const json &remarks =
        arguments.front() == "show" ? report["warnings"] : report["notes"];
    // Fixing the counts also keeps the loop below from passing on an empty list.
    EXPECT_EQ(remarks.size(), arguments.front() == "show" ? 12u : 1u);
    for (const json &remark : remarks)
      EXPECT_THAT(joined, HasSubstr(remark.get<std::string>()));
  }
}

TEST_F(Reports, WindowsMachineLineHasNoDanglingSpace) {
  write("w.json", long_winded_series("Example Processor 9000", 1e-3, true));
  const ChildResult text = stats({"show", "w.json"});
  ASSERT_EQ(text.exit_code, 0) << text.error;
  EXPECT_THAT(unwrapped(text.output),
              HasSubstr("Windows 6.1.7601, msvcrt, pinned to processor 17"))
      << text.output;
  // Looked for in the raw output, where the line ends still stand; a part left out of the machine
  // line must take its separating space with it.
  EXPECT_THAT(text.output, Not(HasSubstr(" \n")));
}

} // namespace

} // namespace complex32dynamic_stats
