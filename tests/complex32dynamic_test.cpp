// The program end to end, as a user runs it: a child process in a fresh
// folder, its console transcript, its result file, its messages and its exit
// status.

#include "support/report.hpp"
#include "support/subprocess.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

namespace {

// What runs a program of this build: nothing, or the emulator that runs the
// tests when the build is for another machine.
std::vector<std::string> launcher;

// The benchmark, and builds of it that differ in one part only.
constexpr const char *benchmark = "complex32dynamic";
constexpr const char *with_scripted_clock = "complex32dynamic_scripted_clock";
constexpr const char *with_refused_allocation =
    "complex32dynamic_refused_allocation";

std::string format_figure(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// Both figures read as printf's "%.6g" writes them, and the rate is the
// element count over the seconds, in millions per second.
void expect_consistent(const Figures &figures) {
  const double seconds = std::strtod(figures.spends.c_str(), nullptr);
  const double rate = std::strtod(figures.is.c_str(), nullptr);
  EXPECT_EQ(figures.spends, format_figure(seconds));
  EXPECT_EQ(figures.is, format_figure(rate));
  EXPECT_GE(seconds, 0.0);
  if (seconds == 0.0) {
    EXPECT_TRUE(std::isinf(rate)) << figures.is;
    return;
  }
  // Each figure is rounded to six significant digits.
  EXPECT_NEAR(rate, 32768 / seconds / 1e6, 2e-5 * rate) << figures.spends;
}

class Run : public testing::Test {
protected:
  void SetUp() override {
    root_ = create_scratch_directory();
    fs::create_directories(work());
  }

  void TearDown() override {
    fs::permissions(work(), fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root_);
  }

  fs::path work() const { return root_ / "work"; }

  // Empties the working folder between the runs of one test.
  void reset_work() const {
    fs::permissions(work(), fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(work());
    fs::create_directories(work());
  }

  ChildSpec spec(const char *program,
                 const std::vector<std::string> &arguments = {}) const {
    ChildSpec spec{launcher, work(), root_};
    spec.command.push_back(program_path(program).string());
    spec.command.insert(spec.command.end(), arguments.begin(), arguments.end());
    return spec;
  }

  Lines result_file() const {
    return split_lines(read_file(work() / result_file_name));
  }

  fs::path root_;
};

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

TEST_F(Run, PrintsKnownFiguresExactlyWhateverTheArguments) {
  const std::vector<std::vector<std::string>> argument_lists = {
      {}, {"--help"}, {"-o", "other.txt", "two words"}};
  for (const auto &arguments : argument_lists) {
    SCOPED_TRACE(testing::Message() << arguments.size() << " arguments");
    reset_work();
    const ChildResult result =
        run_child(spec(with_scripted_clock, arguments), "\n");

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(split_lines(result.output), expected_console(scripted_figures));
    EXPECT_EQ(result_file(), expected_result_file(scripted_figures));
    EXPECT_EQ(std::distance(fs::directory_iterator(work()), {}), 1)
        << "the result file is the only file written";
  }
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
      std::chrono::steady_clock::now() + std::chrono::seconds(60);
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

// Ways the result file can be out of reach; the run goes on without it.
struct UnwritableFile {
  const char *name;
  void (*prepare)(const fs::path &work);
  bool unprivileged;
  // The message on standard error, after "complex32dynamic: ".
  std::string message;
};

#ifdef _WIN32
constexpr const char *folder_as_file_error = "Permission denied";
#else
constexpr const char *folder_as_file_error = "Is a directory";
#endif

// Windows has no full device, and a folder's read-only attribute does not
// keep files from being created in it.
const UnwritableFile unwritable_files[] = {
    {"name taken by a folder",
     [](const fs::path &work) {
       fs::create_directory(work / result_file_name);
     },
     false,
     std::string("cannot create results_complex_dynamic_32.txt: ") +
         folder_as_file_error},
#ifndef _WIN32
    {"folder without write permission",
     [](const fs::path &work) {
       fs::permissions(work,
                       fs::perms::owner_write | fs::perms::group_write |
                           fs::perms::others_write,
                       fs::perm_options::remove);
     },
     true, "cannot create results_complex_dynamic_32.txt: Permission denied"},
    {"full disk",
     [](const fs::path &work) {
       fs::create_symlink("/dev/full", work / result_file_name);
     },
     false,
     "cannot write results_complex_dynamic_32.txt: No space left on device"},
#endif
};

TEST_F(Run, SaysWhyTheResultFileIsMissingAndCompletesTheRun) {
  for (const UnwritableFile &c : unwritable_files) {
    SCOPED_TRACE(c.name);
    reset_work();
    c.prepare(work());
    ChildSpec child = spec(with_scripted_clock);
    child.unprivileged = c.unprivileged;

    const ChildResult result = run_child(child, "\n");

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(split_lines(result.output), expected_console(scripted_figures));
    EXPECT_EQ(split_lines(result.error),
              Lines{"complex32dynamic: " + c.message});
  }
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
            Lines{"complex32dynamic: out of memory: cannot allocate a "
                  "workload's buffer"});
  // Everything up to the float section's heading is there.
  const Lines console = split_lines(result.output);
  RunFigures figures = figures_in_console(console);
  expect_consistent(figures[0]);
  const Lines full_console = expected_console(figures);
  const Lines full_file = expected_result_file(figures);
  EXPECT_EQ(console, Lines(full_console.begin(), full_console.begin() + 20));
  EXPECT_EQ(result_file(), Lines(full_file.begin(), full_file.begin() + 10));
}

} // namespace

int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  launcher.assign(argv + 1, argv + argc);
  return RUN_ALL_TESTS();
}
