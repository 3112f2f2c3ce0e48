// The command line end to end: help for the tool and each verb, and every
// argument or input it must turn away with one line and status 2, whatever
// the verb, before any partial table.

#include "support/machine_series.hpp"
#include "support/report_inputs.hpp"
#include "support/stats_tool.hpp"
#include "text/shell_word.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

using Rank = StatsTool;

// Each call is held to the same terms: status 0, usage on standard output, nothing on standard
// error and no line wider than 80 columns.
TEST_F(Reports, HelpForTheToolAndEachVerbFitsATerminal) {
  // compare asks with -h and the others with --help, so both spellings are covered.
  const std::vector<std::vector<std::string>> calls = {{"--help"},
                                                       {"run", "--help"},
                                                       {"show", "--help"},
                                                       {"compare", "-h"},
                                                       {"rank", "--help"}};
  for (const auto &arguments : calls) {
    // The first argument names the call in a failure: the verb, or --help for the tool itself.
    SCOPED_TRACE(arguments.front());
    const ChildResult result = stats(arguments);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_THAT(result.output, HasSubstr("Usage:"));
    EXPECT_EQ(result.error, "");
    std::istringstream lines(result.output);
    // getline takes off the \n but leaves the \r of a Windows line end, so a line of 80 characters
    // may measure 81 there. The extra one is allowed only when it is that \r.
    for (std::string line; std::getline(lines, line);)
      EXPECT_LE(line.size(), 80u + (line.ends_with('\r') ? 1 : 0)) << line;
  }
  // compare's two arguments by the names the reports give them.
  const ChildResult compare = stats({"compare", "--help"});
  EXPECT_THAT(compare.output, HasSubstr("compare [OPTIONS] BASE NEW"));
}

TEST_F(Reports, BadInputGivesOneLineAndStatusTwo) {
  // The folder must exist yet hold no results. It serves twice: as a series to show, and as a
  // --program that turns out to be a folder.
  write("empty/.keep", "");
  write("garbled/run.txt",
        result_file_with(0.001, 0.002, 0.003).replace(124, 4, "0.0o"));
  // The literal is split because E is a hex digit and would otherwise be read into the \x7f
  // escape. The length 10 is given because the bytes end in NULs, at the first of which a plain C
  // string would stop.
  write("binary/run.bin", std::string("\x7f"
                                      "ELF\x02\x01\x01\0\0\0",
                                      10));
  // Cut off inside the results array, as a file whose writing was interrupted would be.
  write("broken.json", "{\"format_version\": 1,\n\"results\": [\n");
  write("future.json", "{\"format_version\": 2}\n");
  // The message may be just a fragment of the line expected, such as xml, so a row pins down only
  // the words that matter to it.
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // Numbers and names sit just outside their limits: 0 runs where 1 is the least, -1 warm-ups
  // where 0 is, names of 0 and 201 bytes where 1 to 200 are allowed. The run rows carry -o because
  // a run without it is already refused for want of --output, which would hide the fault meant.
  const Case cases[] = {
      {{}, "name a verb: run, show, compare, rank, history or drain-plan"},
      {{"frobnicate"},
       "unknown verb \"frobnicate\" (run, show, compare, rank, history or "
       "drain-plan)"},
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

// Rank is an alias of StatsTool, so these tests get their own suite name without the Reports
// fixture; the files the rows read are written here.
TEST_F(Rank, BadInputGivesOneLineAndStatusTwoWhateverTheVerb) {
  write("empty/.keep", "");
  // A folder is of series files when it holds no fewer of them than of
  // result files, else of result files.
  write("mixed/a.json", series_of("a", 0.001));
  // One series file against one result file is a tie, and a tie counts as series: rank therefore
  // stops at run.txt, and show says that the folder holds 1 series file.
  write("mixed/run.txt", result_file_with(0.001, 0.002, 0.003));
  write("runs/a.json", series_of("a", 0.001));
  // Two result files outnumber the one series file, so this folder counts as result files and
  // a.json becomes the odd one out for show and compare.
  write("runs/1.txt", result_file_with(0.001, 0.002, 0.003));
  write("runs/2.txt", result_file_with(0.001, 0.002, 0.003));
  // One machine, ok. Together with lone, which holds the machine only, it makes the two that a
  // ranking needs, so rows naming both get past that check to the fault they are about.
  write("ok.json", series_of("ok", 0.001));
  write("series/good.json", series_of("good", 0.001));
  // Broken, yet still counted: show reports 2 series files in the folder, while rank, which has to
  // read them, fails on this one.
  write("series/broken.json", "{\"format_version\": 1,\n\"results\": [\n");
  write("lone/only.json", series_of("only", 0.001));
  write("control", "good\nbad\x1b[2J\n");
  // One byte over the 200 a machine's name may have.
  write("long", std::string(201, 'x') + "\n");
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // 1e1 would be 10 and within range, so its row shows that the notation itself is refused. The
  // rows giving rank a bad --format or --jobs with ok.json alone also fix an order: the option is
  // refused before the lack of a second machine.
  const Case cases[] = {
      {{"rank"}, "inputs is required"},
      {{"rank", "ok.json", "nowhere"}, "nowhere: no such file or folder"},
      {{"rank", "empty"}, "empty: no result files in the folder"},
      {{"rank", "mixed"},
       "run.txt: not a series file (a series file is JSON, an object)"},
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
      {{"show", "mixed"}, "mixed: holds 1 series file: name it"},
      {{"show", "runs"}, "a.json: not a result file"},
      {{"compare", "ok.json", "runs"}, "a.json: not a result file"},
      {{"show", "series"}, "series: holds 2 series files: rank them with "},
      {{"compare", "lone", "ok.json"},
       "lone: holds 1 series file: name it, as lone/only.json"},
  };
  for (const Case &c : cases)
    expect_refused(c.arguments, c.message);

  // The command runs as written: the tool as this test started it (which
  // an emulator may have rewritten), the folder quoted for the shell.
  std::filesystem::rename(root_ / "series", root_ / "my series");
  // The space in the new name makes quoting necessary. The folder still holds the same two series
  // files, so show still answers with the rank command.
  const ChildResult folder = stats({"show", "my series"});
  EXPECT_THAT(folder.error,
              EndsWith(std::string(" rank ") + shell_word("my series") +
                       std::string(line_end)));
  // With no launcher, the path in the message must be the very one the test started, quoted in its
  // turn. Under a launcher only the end of the command, checked above, is certain.
  if (launcher.empty()) {
    EXPECT_THAT(
        folder.error,
        HasSubstr(std::string("rank them with ") +
                  shell_word(program_path("complex32dynamic-stats").string()) +
                  " rank "));
  }
}

} // namespace

} // namespace complex32dynamic_stats
