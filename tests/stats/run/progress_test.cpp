// What run and rank say while they work and when they are done: the run
// under way, a long ranking's stage and time left, and where the runs went
// and what reads them.

#include "run/progress.hpp"
#include "text/shell_word.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace complex32dynamic_stats {

namespace {

TEST(Progress, CountsWarmUpsApartFromRuns) {
  struct Case {
    std::size_t done, warmup, runs;
    const char *label;
  };
  const Case cases[] = {
      {0, 1, 10, "warm-up 1 of 1"},    {1, 1, 10, "run 1 of 10"},
      {9, 1, 10, "run 9 of 10"},       {1, 2, 400, "warm-up 2 of 2"},
      {157, 1, 400, "run 157 of 400"}, {0, 0, 1, "run 1 of 1"}};
  for (const Case &c : cases)
    EXPECT_EQ(progress_label(c.done, c.warmup, c.runs), c.label);
}

// A long ranking says what it is doing: the stage, how far, and the time
// the stage has left at its pace so far.
TEST(Progress, SaysTheStageOfALongRanking) {
  struct Case {
    std::size_t done, total;
    double seconds;
    const char *line;
  };
  const Case cases[] = {
      {0, 999, 0.5, "comparing: 0 of 999"},
      {333, 999, 2.0, "comparing: 333 of 999, about 4 s left"},
      {10, 1000, 1.0, "comparing: 10 of 1000, about 1 min 39 s left"},
      {999, 999, 6.0, "comparing: 999 of 999"},
      {312, 0, 3.0, "comparing: 312"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(stage_progress_line("comparing", c.done, c.total, c.seconds),
              c.line);
}

TEST(Progress, EndsWithWhereTheRunsWentAndWhatReadsThem) {
  using Lines = std::array<std::string, 2>;
  EXPECT_EQ(finished_lines(30, 1, "base.json", "complex32dynamic-stats"),
            (Lines{"30 runs after 1 warm-up written to base.json",
                   "read it with: complex32dynamic-stats show base.json"}));
  // The tool as it was started, so that the hint works where the run did:
  // from a build folder as from the PATH.
  EXPECT_EQ(finished_lines(1, 0, "my one.json",
                           "build/default/complex32dynamic-stats"),
            (Lines{"1 run written to my one.json",
                   "read it with: build/default/complex32dynamic-stats show " +
                       shell_word("my one.json")}));
  // The file, not an option; a name no command line shows, no command.
  EXPECT_EQ(finished_lines(1, 0, "-h", "complex32dynamic-stats")[1],
            "read it with: complex32dynamic-stats show ./-h");
  // Nor for what a terminal may not show as it is: a line end, U+009B
  // (which a terminal may take for the start of a command), a mark of
  // direction, a line separator, a byte outside UTF-8; in the file's name
  // or the tool's.
  const std::string no_command =
      "read it with the show verb, naming the file: its name or the tool's "
      "holds characters a terminal may not show as they are";
  for (const std::string &name : {std::string("a\nb.json"),
                                  std::string("a\xc2\x9b"
                                              "2Jb.json"),
                                  std::string("a\xe2\x80\xae"
                                              "b.json"),
                                  std::string("a\xe2\x80\xa8"
                                              "b.json"),
                                  std::string("a\x9b"
                                              "b.json")})
    EXPECT_EQ(finished_lines(1, 0, name, "complex32dynamic-stats")[1],
              no_command)
        << name;
  EXPECT_EQ(
      finished_lines(1, 0, "a.json", "bin\xc2\x9b/complex32dynamic-stats")[1],
      no_command);
  // Letters beyond ASCII are shown as they are, quoted.
  EXPECT_EQ(
      finished_lines(1, 0, "m\xc3\xa9sure.json", "complex32dynamic-stats")[1],
      "read it with: complex32dynamic-stats show " +
          shell_word("m\xc3\xa9sure.json"));
}

} // namespace

} // namespace complex32dynamic_stats
