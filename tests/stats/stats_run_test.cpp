// run end to end: the real benchmark built beside the tool, and a stand-in
// that fails in each way a run can.

#include <gtest/gtest.h>

#include "model/series.hpp"
#include "read/inputs.hpp"
#include "read/sha256.hpp"
#include "run/progress.hpp"
#include "support/stats_tool.hpp"
#include "text/shell_word.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

namespace complex32dynamic_stats {

using namespace test_support;

namespace fs = std::filesystem;

namespace {

// What the tool writes beside a series file before renaming it.
bool temporary_file_beside(const fs::path &folder, const std::string &name) {
  for (const auto &entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with(name + "."))
      return true;
  return false;
}

using StatsRun = StatsTool;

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
  EXPECT_EQ(finished_lines(1, 0, "a\nb.json", "complex32dynamic-stats")[1],
            "read it with the show verb, naming the file: its name holds "
            "control characters, which no command line here could show");
}

TEST_F(StatsRun, RunsTheBenchmarkBesideItAndRecordsTheContext) {
  std::vector<std::string> arguments = {
      "run",           "--runs",   "3",          "--name",
      "rack 2/unit 7", "--output", "series.json"};
  // Under an emulator the tool cannot start the benchmark beside it
  // unaided; a script does it.
  if (!launcher.empty())
    arguments.insert(arguments.end(),
                     {"--program", runnable_program("complex32dynamic")});

  const ChildResult result = stats(arguments);

  ASSERT_EQ(result.exit_code, 0) << result.error;
  EXPECT_EQ(result.output, "");
  // No progress unless on a terminal; two lines at the end, each within 80
  // columns, whatever.
  // The hint names the tool as this test started it, which an emulator
  // may have rewritten.
  const std::string first_line =
      "complex32dynamic-stats: 3 runs after 1 warm-up written to "
      "series.json" +
      std::string(line_end) + "  read it with: ";
  const std::string hint_end = " show series.json" + std::string(line_end);
  EXPECT_TRUE(result.error.starts_with(first_line) &&
              result.error.ends_with(hint_end))
      << result.error;
  if (launcher.empty()) {
    EXPECT_EQ(result.error,
              first_line +
                  shell_word(program_path("complex32dynamic-stats").string()) +
                  hint_end);
  }
  const Series series = load_series((root_ / "series.json").string());
  ASSERT_EQ(series.runs.size(), 3u);
  for (const RunFigures &run : series.runs)
    for (const TestFigures &test : run)
      EXPECT_NEAR(test.rate, 32768 / test.seconds / 1e6, 1e-4 * test.rate);
  ASSERT_TRUE(series.context.has_value());
  const SeriesContext &context = *series.context;
  EXPECT_EQ(context.runs_requested, 3u);
  EXPECT_EQ(context.warmup, 1u);
  EXPECT_FALSE(context.pinned_cpu.has_value());
  EXPECT_FALSE(context.interrupted);
  EXPECT_GT(context.machine.logical_processors, 0u);
  EXPECT_FALSE(context.machine.os.empty());
  EXPECT_FALSE(context.machine.host_name.empty());
  EXPECT_EQ(context.machine.name, "rack 2/unit 7");
  EXPECT_EQ(context.date.size(), 20u) << context.date;
  if (launcher.empty()) {
    const fs::path benchmark = program_path("complex32dynamic");
    EXPECT_TRUE(fs::equivalent(context.program_path, benchmark));
    EXPECT_EQ(context.program_sha256, sha256_hex_of_file(benchmark));
  }
  // Nothing is left beside the series file.
  EXPECT_FALSE(temporary_file_beside(root_, "series.json"));
  EXPECT_EQ(stats({"show", "series.json"}).exit_code, 0);
}

#ifndef _WIN32
// A bare chroot has no /tmp: the runs' folders go beside the series file,
// and leave nothing there.
TEST_F(StatsRun, RunsWhereTheSystemHasNoTemporaryFolder) {
  const FakeMode mode("good");
  fs::create_directory(root_ / "out");
  ChildSpec spec = stats_spec({"run", "--runs", "2", "--program",
                               runnable_program("stats_fake_benchmark"), "-o",
                               "out/fake.json"});
  spec.command.insert(spec.command.begin(),
                      {"/usr/bin/env", "TMPDIR=" + (root_ / "none").string()});
  const ChildResult result = run_child(spec, "");
  ASSERT_EQ(result.exit_code, 0) << result.error;
  EXPECT_EQ(load_series((root_ / "out/fake.json").string()).runs.size(), 2u);
  std::size_t left = 0;
  for (const auto &entry : fs::directory_iterator(root_ / "out"))
    if (entry.path().filename() != "fake.json")
      ++left;
  EXPECT_EQ(left, 0u);
}
#endif

TEST_F(StatsRun, KeepsTheFiguresOfEachCountedRun) {
  const FakeMode mode("good");
  // A path relative to the working folder, which no run starts in.
  const fs::path program = runnable_program("stats_fake_benchmark");
  if (!fs::exists(root_ / program.filename()))
    fs::copy_file(program, root_ / program.filename());
  const ChildResult result =
      stats({"run", "--runs", "4", "--warmup", "2", "--cpu", "0", "--program",
             program.filename().string(), "-o", "fake.json"});

  ASSERT_EQ(result.exit_code, 0) << result.error;
  const Series series = load_series((root_ / "fake.json").string());
  ASSERT_EQ(series.runs.size(), 4u);
  for (const RunFigures &run : series.runs) {
    EXPECT_EQ(run[0].rate, 26.2144);
    EXPECT_EQ(run[1].rate, 0.016384);
    EXPECT_EQ(run[2].seconds, 0.001);
  }
  EXPECT_EQ(series.context->pinned_cpu, 0u);
  EXPECT_EQ(series.context->warmup, 2u);
}

TEST_F(StatsRun, AFailingRunStopsTheSeriesAndIsNamed) {
  struct Case {
    const char *mode;
    const char *warmup;
    std::string message;
  };
  const Case cases[] = {
      {"exit", "0", "run 1 of 3 exited with status 3: fake: cannot go on"},
      {"exit", "1",
       "warm-up run 1 of 1 exited with status 3: fake: cannot go on"},
      {"nothing", "0", "run 1 of 3 left no result file"},
      {"garbled", "0",
       "run 1 of 3 left a broken result file: "
       "results_complex_dynamic_32.txt:6: garbled seconds \"0.0o125\""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    const FakeMode mode(c.mode);
    const ChildResult result =
        stats({"run", "--runs", "3", "--warmup", c.warmup, "--program",
               runnable_program("stats_fake_benchmark"), "-o", "fake.json"});

    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.error,
              "complex32dynamic-stats: " + c.message + std::string(line_end));
    EXPECT_FALSE(fs::exists(root_ / "fake.json"));
  }
}

// A file that the system refuses to run: the start's own failure, reported
// from the child before it could become the program, names the reason.
TEST_F(StatsRun, AProgramThatCannotBeStartedStopsTheSeriesWithTheReason) {
  write("not-a-program", "neither a program nor a script\n");
  const ChildResult result = stats(
      {"run", "--runs", "3", "--program", "not-a-program", "-o", "fake.json"});

  EXPECT_EQ(result.exit_code, 1);
  const std::string start =
      "complex32dynamic-stats: warm-up run 1 of 1 could not be started: ";
  EXPECT_EQ(result.error.substr(0, start.size()), start) << result.error;
#ifndef _WIN32
  EXPECT_EQ(result.error,
            start + std::strerror(EACCES) + std::string(line_end));
#endif
  EXPECT_FALSE(fs::exists(root_ / "fake.json"));
}

// Before the first run, not after the last: the runs would be lost.
TEST_F(StatsRun, AnOutputThatCannotBeWrittenStopsTheToolBeforeAnyRun) {
  struct Case {
    const char *output;
    std::string message;
  };
  const Case cases[] = {
      {"no/such/dir/out.json",
       "cannot write no/such/dir/out.json: No such file or directory"},
      {"folder", "cannot write folder: Is a directory"},
      {"folder/", "cannot write folder/: Is a directory"},
  };
  fs::create_directory(root_ / "folder");
  const fs::path log = root_ / "starts.log";
  const Setting log_setting("COMPLEX32DYNAMIC_STATS_FAKE_LOG", log.string());
  const FakeMode mode("good");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.output);
    const ChildResult result =
        stats({"run", "--program", runnable_program("stats_fake_benchmark"),
               "-o", c.output});

    EXPECT_EQ(result.exit_code, 2);
#ifdef _WIN32
    // The system's reasons are worded otherwise there.
    EXPECT_EQ(result.error.rfind("complex32dynamic-stats: " +
                                     c.message.substr(0, c.message.rfind(':')),
                                 0),
              0u)
        << result.error;
#else
    EXPECT_EQ(result.error, "complex32dynamic-stats: " + c.message + "\n");
#endif
    EXPECT_FALSE(fs::exists(log)) << "a run started";
    EXPECT_TRUE(fs::is_empty(root_ / "folder"));
  }
}

TEST_F(StatsRun, RefusesAProcessorItCannotPinTo) {
  const FakeMode mode("good");
  const ChildResult result =
      stats({"run", "--cpu", "4000", "--program",
             runnable_program("stats_fake_benchmark"), "-o", "fake.json"});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.error.rfind("complex32dynamic-stats: --cpu: ", 0), 0u)
      << result.error;
}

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
      const Series series = load_series((root_ / "fake.json").string());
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
