// Reading one result file: what the benchmark writes on any platform, and
// everything else turned away with the file and line named.

#include "errors/input_error.hpp"
#include "read/result_file.hpp"
#include "support/report.hpp"
#include "support/result_file_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace complex32dynamic_stats {

namespace {

// The figures of a real run.
std::vector<std::string> result_lines() {
  // Multiplied together, the seconds and the rate of a test come to about 0.032768, as 0.00180976
  // times 18.1063 does. The parser checks that the two agree, so a figure changed here needs its
  // partner changed with it.
  return test_support::expected_result_file({{{"0.00488278", "6.71093"},
                                              {"0.00180976", "18.1063"},
                                              {"0.000702148", "46.6682"}}});
}

// The last line gets END as well, so a text without a final line end has to be cut afterwards.
std::string joined(const std::vector<std::string> &lines,
                   const std::string &end = "\n") {
  std::string text;
  for (const std::string &line : lines)
    text += line + end;
  return text;
}

// NUMBER counts from 1, as the parser's messages do, and must lie within the 17 lines: 0 would
// wrap round as an index. The number of lines stays the same, so a refusal comes from the replaced
// line and not from the count.
std::string with_line(std::size_t number, const std::string &replacement) {
  std::vector<std::string> lines = result_lines();
  lines[number - 1] = replacement;
  return joined(lines);
}

TEST(ResultFile, ReadsLfCrLfAndAnUnendedLastLine) {
  std::string unended = joined(result_lines());
  // Takes off the one line feed that joined puts after the last line.
  unended.pop_back();
  for (const std::string &text :
       {joined(result_lines()), joined(result_lines(), "\r\n"), unended}) {
    // The three texts differ in their line ends alone, so one set of expectations serves for them
    // all.
    const RunFigures figures = parse_result_file(text, "r.txt");
    EXPECT_DOUBLE_EQ(figures[0].seconds, 0.00488278);
    EXPECT_DOUBLE_EQ(figures[0].rate, 6.71093);
    EXPECT_DOUBLE_EQ(figures[1].rate, 18.1063);
    EXPECT_DOUBLE_EQ(figures[2].seconds, 0.000702148);
    EXPECT_DOUBLE_EQ(figures[2].rate, 46.6682);
  }
}

// The benchmark's own file, spelt out apart from the format's header.
TEST(ResultFile, ReadsTheBenchmarksFileByteForByte) {
  // These figures keep the same product as a real run's, as 2.71828 times 0.0120547 is about
  // 0.032768, so they pass the check of the rate against the seconds.
  const RunFigures figures = parse_result_file(
      std::string(test_support::scripted_result_file), "r.txt");
  EXPECT_DOUBLE_EQ(figures[0].seconds, 0.00125431);
  EXPECT_DOUBLE_EQ(figures[0].rate, 26.1243);
  EXPECT_DOUBLE_EQ(figures[1].seconds, 2.71828);
  EXPECT_DOUBLE_EQ(figures[1].rate, 0.0120547);
  EXPECT_DOUBLE_EQ(figures[2].seconds, 0.000618034);
  EXPECT_DOUBLE_EQ(figures[2].rate, 53.0197);
}

// What a person's editor leaves in a file they opened and saved.
TEST(ResultFile, ReadsAFileAPersonTouched) {
  std::vector<std::string> spaced = result_lines();
  for (std::string &line : spaced)
    line += "  ";
  // In turn: a UTF-8 byte-order mark before CRLF lines, two spaces at the end of the lines, and
  // blank lines after the last one. Blank lines at the end do not count towards the 17, while a
  // line of text there is refused below.
  const std::string cases[] = {
      "\xef\xbb\xbf" + joined(result_lines(), "\r\n"),
      joined(spaced),
      joined(result_lines()) + "\n\n\r\n",
  };
  for (const std::string &text : cases) {
    const RunFigures figures = parse_result_file(text, "r.txt");
    EXPECT_DOUBLE_EQ(figures[0].rate, 6.71093);
    EXPECT_DOUBLE_EQ(figures[2].seconds, 0.000702148);
  }
}

TEST(ResultFile, NamesTheFileAndLineOfWhatIsWrong) {
  std::vector<std::string> short_lines = result_lines();
  short_lines.pop_back();
  std::vector<std::string> long_lines = result_lines();
  // Text after the 17 lines makes an eighteenth, unlike the blank lines accepted above.
  long_lines.push_back("Run on the lab machine");
  // PowerShell 5's ">": UTF-16 with a byte order mark, and without one.
  std::string utf16 = "\xff\xfe";
  // The text is ASCII, so a zero byte after each character makes it UTF-16 in little-endian order,
  // which is what the mark FF FE announces. Dropping those two bytes with substr(2) gives the case
  // without a mark.
  for (char c : joined(result_lines()))
    utf16 += std::string{c, '\0'};
  std::string binary = joined(result_lines());
  binary[20] = '\0';
  struct Case {
    const char *name;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"empty", "", "r.txt: not a result file: 0 lines instead of 17"},
      {"a line short", joined(short_lines),
       "r.txt: not a result file: 16 lines instead of 17"},
      {"a line over", joined(long_lines),
       "r.txt: not a result file: 18 lines instead of 17"},
      {"binary", binary, "r.txt:1: not a result file: not a text file"},
      {"huge", std::string(100000, 'x'),
       "r.txt: not a result file: larger than 4096 bytes, far more than one "
       "holds"},
      {"UTF-16", utf16,
       "r.txt: not a result file as the benchmark writes it: it is UTF-16 "
       "text, as PowerShell 5's > saves it; use the benchmark's own file, or "
       "save it as UTF-8 (Out-File -Encoding utf8)"},
      {"UTF-16 without its mark", utf16.substr(2),
       "r.txt: not a result file as the benchmark writes it: it is UTF-16 "
       "text, as PowerShell 5's > saves it; use the benchmark's own file, or "
       "save it as UTF-8 (Out-File -Encoding utf8)"},
      {"another banner", with_line(1, "Other benchmark"),
       "r.txt:1: expected the benchmark's banner, found \"Other benchmark\""},
      {"tests swapped", with_line(9, "3. DNA Simulation. <Logic>"),
       "r.txt:9: expected the test's title, found \"3. DNA Simulation. "
       "<Logic>\""},
      {"garbled seconds", with_line(6, "It spends: 0.0o488 Secs"),
       "r.txt:6: garbled seconds \"0.0o488\""},
      {"garbled rate", with_line(12, "It is:     18.1063x M Executions/Secs"),
       "r.txt:12: garbled rate \"18.1063x\""},
      {"no figure", with_line(11, "It spends:  Secs"),
       "r.txt:11: garbled seconds \"\""},
      {"other unit", with_line(7, "It is:     6.71093 Executions/Secs"),
       "r.txt:7: expected the line \"It is:     <rate> M Executions/Secs\", "
       "found \"It is:     6.71093 Executions/Secs\""},
      {"clock did not advance", with_line(16, "It spends: 0 Secs"),
       "r.txt:16: unusable seconds \"0\": the clock did not advance or the "
       "file was edited"},
      {"rate of inf", with_line(17, "It is:     inf M Executions/Secs"),
       "r.txt:17: unusable rate \"inf\": the clock did not advance or the "
       "file was edited"},
      {"the clock stalled in a test",
       test_support::result_file_text(test_support::stalled_figures),
       "r.txt:16: unusable seconds \"0\": the clock did not advance or the "
       "file was edited"},
      {"figures disagree", with_line(7, "It is:     6.71193 M Executions/Secs"),
       "r.txt:7: the rate disagrees with the seconds above it"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // The result is dropped: a return without an exception is itself the failure, recorded on
      // the next line without ending the loop, so the remaining cases still run.
      parse_result_file(c.text, "r.txt");
      ADD_FAILURE() << "accepted";
    } catch (const InputError &error) {
      // Compares the whole message, so a change of wording in the parser must be made here too.
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

} // namespace

} // namespace complex32dynamic_stats
