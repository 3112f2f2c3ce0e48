// The program end to end, as a user runs it: a child process in a fresh
// folder, its console transcript, its result file, its messages and its exit
// status, whatever its input, its console, its limits and its streams.

#include "support/benchmark_run.hpp"
#include "support/result_file_fixture.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace benchmark_run {

namespace {

TEST_F(Run, ReportsConsistentFiguresForEachWorkload) {
  const ChildResult result = run_child(spec(benchmark), "\n");

  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.error, "");
  const Lines console = split_lines(result.output);
  const RunFigures figures = figures_in_console(console);
  for (const Figures &section : figures)
    expect_consistent(section);
  EXPECT_EQ(console, expected_console(figures));
  EXPECT_EQ(result_file(), expected_result_file(figures));
}

// A clock that reads the same time at both ends of a test is no reason to
// stop: that test reads 0 s at an infinite rate, and the run goes on.
TEST_F(Run, PrintsKnownFiguresExactlyWhateverTheArguments) {
  struct Build {
    const char *program;
    const RunFigures &figures;
  };
  const Build builds[] = {{with_scripted_clock, scripted_figures},
                          {with_stalled_clock, stalled_figures}};
  const std::vector<std::vector<std::string>> argument_lists = {
      {}, {"--help"}, {"-o", "other.txt", "two words"}};
  for (const Build &build : builds) {
    for (const auto &arguments : argument_lists) {
      SCOPED_TRACE(testing::Message() << build.program << " with "
                                      << arguments.size() << " arguments");
      reset_work();
      const ChildResult result =
          run_child(spec(build.program, arguments), "\n");

      EXPECT_EQ(result.exit_code, 0);
      EXPECT_EQ(result.error, "");
      EXPECT_EQ(split_lines(result.output), expected_console(build.figures));
      EXPECT_EQ(result_file(), expected_result_file(build.figures));
      EXPECT_EQ(std::distance(fs::directory_iterator(work()), {}), 1)
          << "the result file is the only file written";
      for (const Figures &figures : build.figures)
        expect_consistent(figures);
    }
  }
}

// The file spelt out apart from the format's header, which the expected
// report comes from: a change of the format shows here.
TEST_F(Run, WritesTheResultFileByteForByte) {
  run_child(spec(with_scripted_clock), "\n");

  std::string expected;
  for (char c : scripted_result_file)
    expected += c == '\n' ? std::string(line_end) : std::string(1, c);
  EXPECT_EQ(read_file(work() / result_file_name), expected);
}

TEST_F(Run, TruncatesAnExistingResultFile) {
  std::ofstream(work() / result_file_name)
      << join_lines(Lines(40, std::string(100, 'x')));

  run_child(spec(with_scripted_clock), "\n");

  EXPECT_EQ(result_file(), expected_result_file(scripted_figures));
}

TEST_F(Run, EndsAtEndOfInputOrAtAnyLine) {
  for (const char *input : {"", "\n", "q\n", "two\nlines\n", "no newline"}) {
    SCOPED_TRACE(testing::Message() << "input \"" << input << '"');
    reset_work();
    const ChildResult result = run_child(spec(with_scripted_clock), input);

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(split_lines(result.output), expected_console(scripted_figures));
  }
}

TEST_F(Run, WaitsForEnterAfterItsLastLine) {
  Child child(spec(with_scripted_clock));
  const std::string transcript = join_lines(expected_console(scripted_figures));
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (child.output_so_far() != transcript && !child.has_exited() &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Time enough for a run that does not wait to have ended.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));

  EXPECT_EQ(child.output_so_far(), transcript);
  EXPECT_FALSE(child.has_exited()) << "the run ended without waiting";
  child.finish_input("\n");
  EXPECT_EQ(child.wait().exit_code, 0);
}

#ifndef _WIN32
// What an unlucky user's shell hands the program: its limits and its
// streams.
struct HostileStart {
  const char *name;
  // Runs the program under a shell that does this first.
  const char *shell_command;
  // The lines on standard error.
  Lines error;
  // The result file's first bytes that it must hold, if not all of them.
  std::size_t result_size = std::string::npos;
};

const HostileStart hostile_starts[] = {
    // The console is the test's broken pipe, and the messages fit below the
    // limit: only the result file meets it.
    {"file-size limit below the result file's size",
     "exec prlimit --fsize=200 \"$@\"",
     Lines(2, "complex32dynamic: cannot write "
              "results_complex_dynamic_32.txt: File too large"),
     200},
    {"standard input and output closed", "exec \"$@\" <&- >&-", {}},
    {"standard input, output and error closed", "exec \"$@\" <&- >&- 2>&-", {}},
};

TEST_F(Run, CompletesUnderHostileLimitsAndStreams) {
  for (const HostileStart &c : hostile_starts) {
    SCOPED_TRACE(c.name);
    reset_work();
    ChildSpec child = spec(with_scripted_clock);
    child.command.insert(child.command.begin(),
                         {"/bin/sh", "-c", c.shell_command, "sh"});
    child.output = ChildOutput::broken_pipe;

    const ChildResult result = run_child(child, "\n");

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(split_lines(result.error), c.error);
    EXPECT_EQ(read_file(work() / result_file_name),
              join_lines(expected_result_file(scripted_figures))
                  .substr(0, c.result_size));
  }
}
#endif

// With both streams on one screen, the loss of the file is the last thing
// the user reads, not only something that scrolled away above the banner.
TEST_F(Run, RepeatsTheLossOfTheResultFileBelowTheClosingLines) {
  fs::create_directory(work() / result_file_name);
  ChildSpec child = spec(with_scripted_clock);
  child.output = ChildOutput::captured_with_error;

  const ChildResult result = run_child(child, "\n");

  const std::string message = std::string("complex32dynamic: cannot create "
                                          "results_complex_dynamic_32.txt: ") +
                              folder_as_file_error;
  Lines screen = {message};
  const Lines transcript = expected_console(scripted_figures);
  screen.insert(screen.end(), transcript.begin(), transcript.end());
  screen.push_back(message);
  EXPECT_EQ(split_lines(result.output), screen);
}

TEST_F(Run, OutlivesItsConsole) {
  // Windows has no full device.
  const ChildOutput consoles[] = {
      ChildOutput::broken_pipe,
#ifndef _WIN32
      ChildOutput::full_device,
#endif
  };
  for (ChildOutput console : consoles) {
    SCOPED_TRACE(console == ChildOutput::broken_pipe ? "broken pipe"
                                                     : "full device");
    reset_work();
    ChildSpec child = spec(with_scripted_clock);
    child.output = console;

    const ChildResult result = run_child(child, "\n");

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result_file(), expected_result_file(scripted_figures));
  }
}

TEST_F(Run, StopsWithAMessageWhenABufferCannotBeAllocated) {
  const ChildResult result = run_child(spec(with_refused_allocation), "\n");

  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(split_lines(result.error),
            Lines{"complex32dynamic: out of memory"});
  // Everything up to the float section's heading is there.
  const Lines console = split_lines(result.output);
  const RunFigures figures = figures_in_console(console);
  expect_consistent(figures[0]);
  const RunDescription run = describe_run_out_of_memory_in(1, figures);
  EXPECT_EQ(console, console_lines(run));
  EXPECT_EQ(result_file(), file_lines(run));
}

// The harness: a child that cannot start must fail the test as such, not
// pass for a run that printed nothing.
TEST(ChildStart, FailsWithTheSystemsReason) {
  const fs::path root = create_scratch_directory();
  const ChildSpec cases[] = {
      {{(root / "missing-program").string()}, root, root},
      {{program_path(with_scripted_clock).string()}, root / "missing", root},
  };
  for (const ChildSpec &c : cases) {
    SCOPED_TRACE(c.command.front() + " in " + c.working_directory.string());
    try {
      Child child(c);
      ADD_FAILURE() << "the child started";
    } catch (const std::system_error &error) {
#ifndef _WIN32
      EXPECT_EQ(error.code().value(), ENOENT) << error.what();
#endif
    }
  }
  fs::remove_all(root);
}

} // namespace

} // namespace benchmark_run

int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  benchmark_run::launcher.assign(argv + 1, argv + argc);
  return RUN_ALL_TESTS();
}
