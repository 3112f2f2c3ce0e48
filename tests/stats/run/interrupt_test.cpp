// run and the tool interrupted: Ctrl+C, a closed terminal or another signal
// mid-run keeps the runs completed in a whole file, and a signal while a
// file is written leaves no temporary file.

#include "model/series.hpp"
#include "read/inputs.hpp"
#include "support/stats_tool.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace complex32dynamic_stats {

using namespace test_support;

namespace fs = std::filesystem;

namespace {

using StatsRun = StatsTool;

#ifndef _WIN32
// Ctrl+C in a terminal reaches the run under way too; a signal to the tool
// alone is the harder case, since the tool must end that run itself.
TEST_F(StatsRun, AnInterruptKeepsTheCompletedRunsInAWholeFile) {
  struct Case {
    // Starts that complete, the warm-up first; the next one stalls.
    std::size_t completed;
    std::size_t kept_runs;
    std::string message;
    // Ctrl+C, or a closed terminal.
    int signal = SIGINT;
  };
  const Case cases[] = {
      {0, 0,
       "interrupted before the first run completed; fake.json is left as it "
       "was"},
      {4, 3, "interrupted: 3 completed runs kept in fake.json"},
      {4, 3, "interrupted: 3 completed runs kept in fake.json", SIGHUP},
  };
  const fs::path log = root_ / "starts.log";
  const fs::path temporary = root_ / "tmp";
  fs::create_directory(temporary);
  const std::string program = runnable_program("stats_fake_benchmark");
  const Setting log_setting("COMPLEX32DYNAMIC_STATS_FAKE_LOG", log.string());
  const Setting temporary_setting("TMPDIR", temporary.string());
  auto starts = [&log] {
    const std::string text = read_file(log);
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message + ", " + strsignal(c.signal));
    fs::remove(log);
    write("fake.json", "earlier");
    const FakeMode mode("stall " + std::to_string(c.completed));
    Child tool(stats_spec(
        {"run", "--runs", "10", "--program", program, "-o", "fake.json"}));
    tool.finish_input("");
    while (starts() <= c.completed && !tool.has_exited())
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    tool.send_signal(c.signal);
    const ChildResult result = tool.wait();

    EXPECT_EQ(result.exit_code, 130);
    EXPECT_EQ(result.error, "complex32dynamic-stats: " + c.message + "\n");
    EXPECT_EQ(starts(), c.completed + 1) << "the stalled run was ended, and "
                                            "no run started after it";
    if (c.kept_runs == 0) {
      EXPECT_EQ(read("fake.json"), "earlier");
    } else {
      const Series series = load_series((root_ / "fake.json").string()).series;
      EXPECT_EQ(series.runs.size(), c.kept_runs);
      EXPECT_TRUE(series.context->interrupted);
      EXPECT_EQ(series.context->runs_requested, 10u);
    }
    EXPECT_FALSE(temporary_file_beside(root_, "fake.json"));
    EXPECT_TRUE(fs::is_empty(temporary)) << "a run's folder is left behind";
  }
}
#endif

#ifdef __linux__
// A signal that would end the tool, sent while it holds a temporary file:
// the tests' build of the tool waits for it at the flush of that file
// (substitutes/held_flush.cpp). During run, the interrupts that keep the
// runs let the series in hand be written whole; elsewhere the tool ends,
// and the file it would have replaced is left as it was. Either way no
// temporary file is left.
TEST_F(StatsRun, ASignalWhileAFileIsWrittenLeavesNoTemporaryFile) {
  struct Case {
    const char *output;
    int signal;
    int exit_code;
    bool written;
  };
  const Case cases[] = {
      {"fake.json", SIGINT, 0, true}, {"fake.json", SIGTERM, 0, true},
      {"fake.json", SIGHUP, 0, true}, {"x.svg", SIGINT, -1, false},
      {"x.svg", SIGTERM, -1, false},  {"x.svg", SIGHUP, -1, false},
      {"x.svg", SIGQUIT, -1, false},
  };
  write_result_folder("base", 6, 0.001, 0.00001);
  const FakeMode mode("good");
  const fs::path held = root_ / "held";
  const Setting hold("COMPLEX32DYNAMIC_STATS_TEST_HELD_FLUSH", held.string());
  const std::string program = runnable_program("stats_fake_benchmark");
  for (const Case &c : cases) {
    const std::string output = c.output;
    SCOPED_TRACE(output + ", " + strsignal(c.signal));
    fs::remove(held);
    // What an earlier case left must not count against this one.
    for (const auto &entry : fs::directory_iterator(root_))
      if (entry.path().filename().string().starts_with(output + "."))
        fs::remove(entry.path());
    write(c.output, "earlier");
    ChildSpec spec = stats_spec(
        output == "x.svg"
            ? std::vector<std::string>{"show", "--plot", output, "base"}
            : std::vector<std::string>{"run", "--runs", "2", "--program",
                                       program, "-o", output});
    spec.command[launcher.size()] =
        program_path("complex32dynamic-stats_controlled").string();
    // No core file for SIGQUIT in the scratch folder.
    spec.command.insert(spec.command.begin(), {"prlimit", "--core=0"});
    Child tool(spec);
    tool.finish_input("");
    while (!fs::exists(held) && !tool.has_exited())
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    tool.send_signal(c.signal);
    const ChildResult result = tool.wait();

    EXPECT_EQ(result.exit_code, c.exit_code) << result.error;
    if (c.written)
      EXPECT_NE(read(c.output), "earlier");
    else
      EXPECT_EQ(read(c.output), "earlier");
    EXPECT_FALSE(temporary_file_beside(root_, c.output));
  }
}
#endif

} // namespace

} // namespace complex32dynamic_stats
