// run end to end: the real benchmark built beside the tool, and a stand-in
// that fails in each way a run can.

#include "model/series.hpp"
#include "read/inputs.hpp"
#include "read/sha256.hpp"
#include "support/stats_tool.hpp"
#include "text/shell_word.hpp"

#include <gmock/gmock.h>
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

using testing::EndsWith;
using testing::StartsWith;

using StatsRun = StatsTool;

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
  EXPECT_THAT(result.error, StartsWith(first_line));
  EXPECT_THAT(result.error, EndsWith(hint_end));
  if (launcher.empty()) {
    EXPECT_EQ(result.error,
              first_line +
                  shell_word(program_path("complex32dynamic-stats").string()) +
                  hint_end);
  }
  const Series series = load_series((root_ / "series.json").string()).series;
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
  EXPECT_EQ(load_series((root_ / "out/fake.json").string()).series.runs.size(),
            2u);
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
  const Series series = load_series((root_ / "fake.json").string()).series;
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
    EXPECT_THAT(result.error,
                StartsWith("complex32dynamic-stats: " +
                           c.message.substr(0, c.message.rfind(':'))));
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
  EXPECT_THAT(result.error, StartsWith("complex32dynamic-stats: --cpu: "));
}

} // namespace

} // namespace complex32dynamic_stats
