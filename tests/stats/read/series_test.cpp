// Series files written and read back, folders of result files, and the
// inputs that are neither.

#include "errors/input_error.hpp"
#include "read/inputs.hpp"
#include "read/series.hpp"
#include "read/series_writer.hpp"
#include "support/report.hpp"
#include "support/series_builder.hpp"
#include "support/subprocess.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace complex32dynamic_stats {

using namespace test_support;

namespace fs = std::filesystem;

namespace {

using testing::HasSubstr;
using testing::StartsWith;

// The figures of a real run.
std::string real_result_file() {
  // The qualified name picks the support type, whose figures are text, over the tool's own
  // RunFigures, whose figures are numbers.
  return result_file_text(
      test_support::RunFigures{{{"0.00488278", "6.71093"},
                                {"0.00180976", "18.1063"},
                                {"0.000702148", "46.6682"}}});
}

// Expects text with bare line feeds: a CRLF already there would come out with two carriage
// returns.
std::string with_crlf(const std::string &text) {
  std::string converted;
  for (char c : text)
    converted += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return converted;
}

// Two runs: one from a real result file, one of extremes; interrupted
// before a third, so that every field holds what is not its default.
Series sample_series() {
  // The extremes keep the product of a real run's figures: 0.1 times 0.32768, 0.2 times 0.16384
  // and 1e-06 times 32768 are each 0.032768. Cases below search the written text for 18.1063 and
  // 32768.0, so changing these figures breaks those edits.
  Series series = recorded_series(
      {{{{0.00488278, 6.71093}, {0.00180976, 18.1063}, {0.000702148, 46.6682}}},
       {{{0.1, 0.32768}, {0.2, 0.16384}, {1e-06, 32768}}}});
  series.context->runs_requested = 3;
  series.context->interrupted = true;
  return series;
}

// Gives the refusal's text, or the word "accepted" when nothing is thrown, so that one comparison
// covers both outcomes. Only an InputError counts as a refusal; another exception escapes and
// fails the test.
std::string message_of(const std::string &text) {
  try {
    parse_series_file(text, "s.json");
  } catch (const InputError &error) {
    return error.what();
  }
  return "accepted";
}

TEST(SeriesFile, ReadsBackWhatItWrote) {
  const Series written = sample_series();
  const std::string text = series_file_text(written);
  const Series read = parse_series_file(text, "s.json");

  // Pins the layout as well as the content: the version comes first, indented by two spaces, with
  // a space after the colon. The tests that edit the written text search for this spelling.
  EXPECT_THAT(text, StartsWith("{\n  \"format_version\": 1,"));
  // The name is the one handed to the parser with the text.
  EXPECT_EQ(read.name, "s.json");
  // An assertion that stops the test, as the loop below indexes both lists by the same run.
  ASSERT_EQ(read.runs.size(), written.runs.size());
  for (std::size_t run = 0; run < read.runs.size(); ++run)
    for (std::size_t test = 0; test < 3; ++test) {
      // Compared exactly, not within a tolerance: the writer must give enough digits for the very
      // same double to be read back, 1e-06 included.
      EXPECT_EQ(read.runs[run][test].seconds, written.runs[run][test].seconds);
      EXPECT_EQ(read.runs[run][test].rate, written.runs[run][test].rate);
    }
  // Must stop the test when it fails, since the next line dereferences the optional.
  ASSERT_TRUE(read.context.has_value());
  const SeriesContext &context = *read.context;
  EXPECT_EQ(context.machine.cpu, "Some CPU @ 3.00GHz");
  EXPECT_EQ(context.machine.logical_processors, 8u);
  EXPECT_EQ(context.machine.os_version, "6.1.0");
  EXPECT_EQ(context.machine.c_library_version, "2.36");
  EXPECT_EQ(context.machine.cpu_governor, "performance");
  EXPECT_EQ(context.machine.host_name, "lab-07");
  EXPECT_EQ(context.program_sha256, std::string(64, 'a'));
  EXPECT_EQ(context.date, "2026-12-15T10:20:00Z");
  EXPECT_EQ(context.runs_requested, 3u);
  EXPECT_EQ(context.warmup, 1u);
  EXPECT_EQ(context.pinned_cpu, 2u);
  EXPECT_TRUE(context.interrupted);
}

// Files written before the host name was recorded have no such member.
TEST(SeriesFile, ReadsFilesWithoutAHostName) {
  std::string text = series_file_text(sample_series());
  // The comma before the member is part of what is cut, so the JSON stays valid without it.
  const std::string member = ",\n    \"host_name\": \"lab-07\"";
  // Guards the erase: were the member spelt otherwise, find would give npos and erase would throw
  // std::out_of_range instead of failing with the text shown.
  ASSERT_THAT(text, HasSubstr(member));
  text.erase(text.find(member), member.size());
  const Series read = parse_series_file(text, "s.json");
  EXPECT_EQ(read.context->machine.host_name, "");
  EXPECT_EQ(read.context->machine.cpu_governor, "performance");
  EXPECT_EQ(read.runs.size(), 2u);
}

// A host may name itself in another encoding than UTF-8: its series is
// still written, with U+FFFD for the stray byte.
TEST(SeriesFile, WritesANameThatIsNotUtf8) {
  Series series = sample_series();
  // In UTF-8 the byte E9 opens a sequence of three bytes, and here nothing follows it. The reader
  // gets EF BF BD, the encoding of U+FFFD, in its place.
  series.context->machine.host_name = "caf\xe9";
  const Series read = parse_series_file(series_file_text(series), "s.json");
  EXPECT_EQ(read.context->machine.host_name, "caf\xef\xbf\xbd");
}

TEST(SeriesFile, TurnsAwayBrokenFilesAndUnknownVersions) {
  const std::string good = series_file_text(sample_series());
  // Changes the first occurrence only, so FROM must pick out the right place: "{" is the brace
  // that opens the file. FROM must also occur, as replace throws std::out_of_range when find gives
  // npos.
  auto replaced = [&good](const std::string &from, const std::string &to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    const char *name;
    std::string text;
    std::string message;
  };
  // Several texts sit just at a limit. The host name gets 251 letters before "lab-07", 257 bytes
  // against a limit of 256. A value is measured with its quotes, so 65534 letters make 65536 bytes
  // and pass, and one more is refused. Where a replacement ends in "x", the member's old value
  // goes to that unread name, which keeps the JSON valid and leaves one fault to find. The
  // program's bytes are given with their length, 10, as the string would otherwise end at its
  // first zero byte.
  const Case cases[] = {
      {"empty", "", "s.json: not a series file: it is empty"},
      {"a result file", real_result_file(),
       "s.json: not a series file: it is not JSON"},
      {"a program",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\0",
                   10),
       "s.json: not a series file: not a text file"},
      {"cut short", "{\n  \"format_version\": 1,\n  \"results\": [\n",
       "s.json: not a series file: it ends before its end: was the play "
       "interrupted?"},
      {"cut short within a name", "{\n  \"format_version\": 1,\n  \"resu",
       "s.json: not a series file: it ends before its end: was the play "
       "interrupted?"},
      {"a host name too long",
       replaced("\"host_name\": \"",
                "\"host_name\": \"" + std::string(251, 'h')),
       "s.json: not a series file: machine.host_name is longer than 256 "
       "bytes"},
      {"broken", "{\n  \"format_version\": 1,\n  oops\n}\n",
       "s.json:3: not a series file: its JSON is broken on this line"},
      {"a number too large", replaced("18.1063", "1e999"),
       "s.json: not a series file: it holds a number too large to read"},
      {"an array", "[1, 2]\n",
       "s.json: not a series file: its top is not an object"},
      {"next version",
       replaced("\"format_version\": 1", "\"format_version\": 2"),
       "s.json: unknown series format version 2 (this tool reads 1)"},
      {"no version", replaced("\"format_version\": 1,", ""),
       "s.json: not a series file: format_version is missing"},
      {"no runs", series_file_text(Series{"", sample_series().context, {}}),
       "s.json: not a series file: results holds no runs"},
      {"negative figure", replaced("18.1063", "-18.1063"),
       "s.json: not a series file: results[0].float.rate is not a positive "
       "number"},
      {"figure as text", replaced("\"rate\": 32768.0", "\"rate\": \"32768\""),
       "s.json: not a series file: results[1].dna.rate is not a positive "
       "number"},
      {"test missing", replaced("\"dna\"", "\"dnb\""),
       "s.json: not a series file: results[0].dna is missing"},
      {"cpu as number", replaced("\"Some CPU @ 3.00GHz\"", "5"),
       "s.json: not a series file: machine.cpu is not a string"},
      {"a digest that is not one",
       replaced("\"sha256\": \"", "\"sha256\": \"aaaaaaaaaaa\xc3\xa9"),
       "s.json: not a series file: program.sha256 is not 64 hexadecimal "
       "digits"},
      {"a digest too short",
       replaced("\"sha256\": \"", "\"sha256\": \"0123\", \"x\": \""),
       "s.json: not a series file: program.sha256 is not 64 hexadecimal "
       "digits"},
      {"a figure no machine gives",
       replaced("18.1063", "1.7976931348623157e308"),
       "s.json: not a series file: results[0].float.rate is beyond what a "
       "machine can give (1e-9 to 1e9)"},
      // What a series holds is read only where a series holds it, and a
      // container where it has none is refused without being kept.
      {"runs as an object",
       replaced("\"results\"", "\"results\": {\"a\": [1]}, \"x\""),
       "s.json: not a series file: results is not an array"},
      {"a run as an array",
       replaced("\"results\"", "\"results\": [[{}]], \"x\""),
       "s.json: not a series file: results[0] is not an object"},
      {"a processor as an array of arrays",
       replaced("\"Some CPU @ 3.00GHz\"", "[[\"Some CPU\"], []]"),
       "s.json: not a series file: machine.cpu is not a string"},
      {"the runs given in a member not read",
       replaced("\"results\"", "\"other\": {\"results\": []}, \"results\""),
       "accepted"},
      {"the runs given only in a group",
       replaced("\"results\"", "\"machine\": {\"results\": [1]}, \"x\""),
       "s.json: not a series file: results is missing"},
      {"a value of 65536 bytes",
       replaced("{",
                std::string("{\"x\": \"") + std::string(65534, 'v') + "\","),
       "accepted"},
      {"a value of 65537 bytes",
       replaced("{",
                std::string("{\"x\": \"") + std::string(65535, 'v') + "\","),
       "s.json: not a series file: it holds a value longer than 65536 bytes"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Parsed once, outside the expectations, so that the case's name from the trace stands beside
    // the message that came out.
    const std::string message = message_of(c.text);
    if (c.message.empty())
      EXPECT_THAT(message, StartsWith("s.json:"));
    else
      EXPECT_EQ(message, c.message);
  }
  // The version as a person may write it.
  EXPECT_EQ(
      message_of(replaced("\"format_version\": 1", "\"format_version\": 1.0")),
      "accepted");
}

// Gives each test a scratch folder of its own, so files written by one test are not read by
// another.
class ResultFolder : public testing::Test {
protected:
  void SetUp() override { root_ = create_scratch_directory(); }
  // Runs after a failed assertion too, so the folder goes whatever the outcome.
  void TearDown() override { fs::remove_all(root_); }

  void write(const std::string &name, const std::string &text) const {
    // Binary mode keeps line ends as given: in text mode Windows would turn the CRLF of a
    // converted file into two carriage returns and a line feed. The stream is a temporary, closed
    // at the end of the statement, so the file is complete before it is loaded.
    std::ofstream(root_ / name, std::ios::binary) << text;
  }

  // Takes a whole path, not a name within the folder, so that the folder itself and a path that
  // does not exist can be tried as well.
  static std::string load_message(const fs::path &path) {
    try {
      load_series(path.string());
    } catch (const InputError &error) {
      return error.what();
    }
    return "accepted";
  }

  fs::path root_;
};

TEST_F(ResultFolder, ReadsEveryFileWhateverItsNameAndLineEnds) {
  write("machine-a.txt", real_result_file());
  write("from windows", with_crlf(real_result_file()));
  // Its text would be refused if it were read, so the load succeeding shows that the file is
  // passed over.
  write(".hidden", "not a result file");
  fs::create_directory(root_ / "sub");

  const Series series = load_series(root_.string()).series;

  // Result files hold figures but no record of the machine or the program, so a series made from a
  // folder has no context.
  EXPECT_FALSE(series.context.has_value());
  ASSERT_EQ(series.runs.size(), 2u);
  // Both files hold the same figures, so this holds whichever of them is read first. The indices
  // are the second run and its third test.
  EXPECT_DOUBLE_EQ(series.runs[1][2].rate, 46.6682);
}

TEST_F(ResultFolder, NamesTheMissingPathEmptyFolderOrBrokenFile) {
  // The steps share one folder and depend on their order: it has to be empty for the second
  // message, and gets its files only after that.
  EXPECT_EQ(load_message(root_ / "nowhere"),
            (root_ / "nowhere").string() + ": no such file or folder");
  EXPECT_EQ(load_message(root_),
            root_.string() + ": no result files in the folder");
  write("good.txt", real_result_file());
  // One valid file beside it does not save the folder: the load is refused, and the message gives
  // the path of the bad file instead of the folder's.
  write("z-bad.txt", "It is: fast\n");
  EXPECT_EQ(load_message(root_),
            (root_ / "z-bad.txt").string() +
                ": not a result file: 1 line instead of 17");
}

} // namespace

} // namespace complex32dynamic_stats
