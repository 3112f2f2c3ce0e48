// history add, as a user runs it: what it adds, what it says, and what it
// refuses before the history is opened.

#include "history_fixture.hpp"
#include "read/series_writer.hpp"
#include "support/subprocess.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace history_test {

using namespace complex32dynamic_stats;

namespace fs = std::filesystem;

namespace {

// Runs the stats program as a child process against files made under root_, and checks its exit
// status, both output streams and what is left on disk. A test first writes its series files, then
// calls stats() with the words a user would type; paths in them are relative to root_. The runs of
// one test share that folder, so a history made by the first is found by the next.
class HistoryVerb : public HistoryTest {
protected:
  test_support::ChildResult stats(const std::vector<std::string> &arguments) {
    // This succeeds when the folder is already there, so a test may call stats() repeatedly.
    fs::create_directories(root_ / ".io");
    test_support::ChildSpec spec{
        {test_support::program_path("complex32dynamic-stats").string()},
        root_,
        root_ / ".io"};
    spec.command.insert(spec.command.end(), arguments.begin(), arguments.end());
    return test_support::run_child(spec, "");
  }

  // Three series go inside fleet/ and the fourth beside it, so a test can name a folder and a
  // single file in one command. Only the machine's name differs between them.
  void write_fleet() const {
    for (const char *machine : {"lab-1", "lab-2", "lab-3"})
      write_series(std::string("fleet/") + machine + ".json",
                   made_series(machine, "2026-12-15T10:20:00Z", 5));
    write_series("lab-4.json", made_series("lab-4", "2026-12-15T10:20:00Z", 5));
  }
};

TEST_F(HistoryVerb, AddsSeriesFilesAndFoldersOfThemEachOnce) {
  write_fleet();
  const test_support::ChildResult first =
      stats({"history", "add", "history.sqlite", "fleet", "lab-4.json"});
  EXPECT_EQ(first.exit_code, 0) << first.error;
  EXPECT_EQ(first.output, "4 series added, 0 already there\n");
  EXPECT_EQ(first.error, "");
  // A folder named twice, and again later, adds nothing more.
  const test_support::ChildResult again =
      stats({"history", "add", "history.sqlite", "fleet", "fleet/lab-1.json",
             "lab-4.json"});
  // The count is of files met, not of distinct series: three from fleet, lab-1.json again by its
  // own path, and lab-4.json make 5, while the table keeps 4 rows.
  EXPECT_EQ(again.exit_code, 0) << again.error;
  EXPECT_EQ(again.output, "0 series added, 5 already there\n");
  EXPECT_EQ(
      query_integer(root_ / "history.sqlite", "SELECT count(*) FROM series"),
      4);
}

TEST_F(HistoryVerb, NamesWhatItLeftOutOfAFolderAndAddsTheRest) {
  write_fleet();
  write("fleet/broken.json", "{\"format_version\": 1,\n");
  fs::create_directories(root_ / "fleet/old");
  const test_support::ChildResult result =
      stats({"history", "add", "history.sqlite", "fleet"});
  // Status 4 marks a partial success: the three good series are stored although two entries were
  // left out.
  EXPECT_EQ(result.exit_code, 4);
  EXPECT_EQ(result.output, "3 series added, 0 already there\n");
  EXPECT_NE(result.error.find("left out fleet/old: a folder, whose files are "
                              "added only if named\n"),
            std::string::npos)
      << result.error;
  EXPECT_NE(result.error.find("left out fleet/broken.json: not a series file: "
                              "it ends before its end"),
            std::string::npos)
      << result.error;
}

TEST_F(HistoryVerb, RefusesAPathBeforeTheHistoryIsOpened) {
  write_fleet();
  write("runs/run-1.txt", "not a series file\n");
  fs::create_directories(root_ / "empty");
  struct Case {
    std::vector<std::string> arguments;
    const char *message;
  };
  // In the third case a good folder comes before the missing path, so the paths must be checked
  // before the first series is added.
  const Case cases[] = {
      {{"history"}, "history needs an action: history add HISTORY PATH..."},
      {{"history", "add", "history.sqlite"}, "PATH is required"},
      {{"history", "add", "history.sqlite", "fleet", "nowhere"},
       "nowhere: no such file or folder"},
      {{"history", "add", "history.sqlite", "runs"},
       "runs: a folder of result files: a history keeps series files, which "
       "run writes"},
      {{"history", "add", "history.sqlite", "empty"},
       "empty: no series files in the folder"},
  };
  for (const Case &refused : cases) {
    SCOPED_TRACE(refused.message);
    const test_support::ChildResult result = stats(refused.arguments);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.error,
              std::string("complex32dynamic-stats: ") + refused.message + "\n");
    // The cases share root_, so a history created by one would fail the later ones too.
    EXPECT_FALSE(fs::exists(root_ / "history.sqlite"));
  }
}

TEST_F(HistoryVerb, HelpFitsATerminal) {
  for (const std::vector<std::string> &arguments :
       {std::vector<std::string>{"history", "--help"},
        std::vector<std::string>{"history", "add", "--help"}}) {
    SCOPED_TRACE(arguments.back());
    const test_support::ChildResult result = stats(arguments);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_NE(result.output.find("Usage:"), std::string::npos);
    std::istringstream lines(result.output);
    // getline drops the newline, so a line of exactly 80 bytes passes.
    for (std::string line; std::getline(lines, line);)
      EXPECT_LE(line.size(), 80u) << line;
  }
}

} // namespace

} // namespace history_test
