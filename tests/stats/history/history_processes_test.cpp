// Processes that add to one history at once, and one killed at any moment
// of its adding: every add that finished is kept, none is half there.

#include "history/history.hpp"
#include "history/read_back.hpp"
#include "history_fixture.hpp"
#include "read/series.hpp"
#include "support/subprocess.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <thread>

namespace history_test {

using namespace complex32dynamic_stats;

namespace fs = std::filesystem;

namespace {

class HistoryProcesses : public HistoryTest {
protected:
  // Series files s000.json... of machines lab-0 to lab-9, RUNS runs each.
  std::vector<std::string> write_series_files(std::size_t count,
                                              std::size_t runs) const {
    std::vector<std::string> paths;
    for (std::size_t k = 0; k < count; ++k) {
      std::string name = std::to_string(k);
      name.insert(0, 3 - std::min<std::size_t>(3, name.size()), '0');
      paths.push_back(write_series(
          "series/s" + name + ".json",
          made_series("lab-" + std::to_string(k % 10), "2026-12-15T10:20:00Z",
                      runs, 0.001 + static_cast<double>(k) * 1e-6)));
    }
    return paths;
  }

  // The adder, adding the files to the history, its output in a folder of
  // its own; once the file GO exists, if one is named.
  test_support::ChildSpec adder(const std::string &history,
                                const std::vector<std::string> &files,
                                const std::string &name,
                                const std::string &go = "") const {
    const fs::path scratch = root_ / ("io-" + name);
    fs::create_directories(scratch);
    test_support::ChildSpec spec{
        {test_support::program_path("stats_history_adder").string()},
        root_,
        scratch};
    if (!go.empty())
      spec.command.insert(spec.command.end(), {"--start-when", go});
    spec.command.push_back(history);
    spec.command.insert(spec.command.end(), files.begin(), files.end());
    return spec;
  }
};

// What the adder said it finished: each path with "added" or "there".
std::map<std::string, std::string> finished_adds(const std::string &output) {
  std::map<std::string, std::string> finished;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (const std::size_t space = line.find(' '); space != std::string::npos)
      finished[line.substr(space + 1)] = line.substr(0, space);
  return finished;
}

// Every series the history holds, by the path it was added from, each
// checked whole against its file.
std::set<std::string> whole_series_in(const std::string &history) {
  const History opened(history, Missing::create);
  std::set<std::string> paths;
  std::int64_t runs = 0;
  for (const std::string &machine : history_machines(opened))
    for (const StoredSeries &stored : machine_series(opened, machine)) {
      expect_same_series(read_series_file(stored.series.name), stored.series);
      EXPECT_TRUE(paths.insert(stored.series.name).second)
          << stored.series.name << " twice";
      runs += static_cast<std::int64_t>(stored.series.runs.size());
    }
  // No run is left of a series that is not there.
  EXPECT_EQ(query_integer(history, "SELECT count(*) FROM runs"), runs);
  EXPECT_EQ(query_text(history, "PRAGMA integrity_check"), "ok");
  return paths;
}

TEST_F(HistoryProcesses, TwoWritersAtOnceBothFinish) {
  // Both start on a history that does not exist yet, and each adds 30 files
  // that the other adds too, in the other's reverse order.
  const std::vector<std::string> files = write_series_files(90, 100);
  const std::string history = path_of("history.sqlite");
  const std::vector<std::string> first(files.begin(), files.begin() + 60);
  const std::vector<std::string> second(files.rbegin(), files.rbegin() + 60);
  const std::string go = path_of("go");
  test_support::Child one(adder(history, first, "one", go));
  test_support::Child other(adder(history, second, "other", go));
  write("go", "");
  const test_support::ChildResult results[] = {one.wait(), other.wait()};
  std::size_t added = 0;
  std::size_t there = 0;
  for (const test_support::ChildResult &result : results) {
    EXPECT_EQ(result.exit_code, 0) << result.error;
    EXPECT_EQ(result.error, "");
    EXPECT_TRUE(result.output.ends_with("done\n"));
    for (const auto &[path, outcome] : finished_adds(result.output))
      ++(outcome == "added" ? added : there);
  }
  EXPECT_EQ(added, 90u);
  EXPECT_EQ(there, 30u);
  EXPECT_EQ(whole_series_in(history),
            std::set<std::string>(files.begin(), files.end()));
}

TEST_F(HistoryProcesses, ProcessesThatOpenANewHistoryAtOnceAllFinish) {
  // The first to open a new history switches it to the write-ahead log,
  // where SQLite makes the others wait in no busy handler of its own.
  const std::vector<std::string> file = write_series_files(1, 30);
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string history =
        path_of("history-" + std::to_string(round) + ".sqlite");
    const std::string go = path_of("go-" + std::to_string(round));
    std::vector<std::unique_ptr<test_support::Child>> adders;
    for (int k = 0; k < 8; ++k)
      adders.push_back(std::make_unique<test_support::Child>(adder(
          history, file, std::to_string(round) + "-" + std::to_string(k), go)));
    write("go-" + std::to_string(round), "");
    int added = 0;
    for (const auto &one : adders) {
      const test_support::ChildResult result = one->wait();
      EXPECT_EQ(result.exit_code, 0) << result.error;
      for (const auto &[path, outcome] : finished_adds(result.output))
        added += outcome == "added" ? 1 : 0;
    }
    EXPECT_EQ(added, 1);
  }
}

TEST_F(HistoryProcesses,
       AKillAtAnyMomentLosesNoAddThatFinishedAndLeavesNoneHalf) {
  // Adds of a few milliseconds each, most of them spent flushing the log;
  // the kills come from the adder's start to well past its first adds.
  const std::vector<std::string> files = write_series_files(300, 200);
  const std::string history = path_of("history.sqlite");
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> microseconds(0, 60000);
  std::set<std::string> finished;
  int killed_while_adding = 0;
  for (int kill = 0; kill < 20; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    test_support::Child child(adder(history, files, std::to_string(kill)));
    std::this_thread::sleep_for(
        std::chrono::microseconds(microseconds(random)));
    child.send_signal(SIGKILL);
    const test_support::ChildResult result = child.wait();
    if (result.exit_code == -1)
      ++killed_while_adding;
    for (const auto &[path, outcome] : finished_adds(result.output))
      if (path.ends_with(".json"))
        finished.insert(path);
    const std::set<std::string> kept = whole_series_in(history);
    for (const std::string &path : finished)
      EXPECT_TRUE(kept.contains(path)) << path << " was added, then lost";
    if (testing::Test::HasFailure())
      break;
  }
  // Most kills must land before the adder is done, or nothing was tested.
  EXPECT_GE(killed_while_adding, 15);
  EXPECT_LT(finished.size(), files.size());
}

} // namespace

} // namespace history_test
