// The program end to end, as a user runs it: a child process in a fresh
// folder, its console transcript, its result file, its messages and its exit
// status.

#include "support/report.hpp"
#include "support/result_file_fixture.hpp"
#include "support/subprocess.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>
#include <system_error>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace test_support;

namespace fs = std::filesystem;

namespace {

// What runs a program of this build: nothing, or the emulator that runs the
// tests when the build is for another machine.
std::vector<std::string> launcher;

// The benchmark, and builds of it that differ in one part only.
constexpr const char *benchmark = "complex32dynamic";
constexpr const char *with_scripted_clock = "complex32dynamic_scripted_clock";
constexpr const char *with_stalled_clock = "complex32dynamic_stalled_clock";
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
  const double seconds = std::strtod(figures.seconds.c_str(), nullptr);
  const double rate = std::strtod(figures.rate.c_str(), nullptr);
  EXPECT_EQ(figures.seconds, format_figure(seconds));
  EXPECT_EQ(figures.rate, format_figure(rate));
  EXPECT_GE(seconds, 0.0);
  if (seconds == 0.0) {
    EXPECT_TRUE(std::isinf(rate)) << figures.rate;
    return;
  }
  // Each figure is rounded to six significant digits.
  EXPECT_NEAR(rate, 32768 / seconds / 1e6, 2e-5 * rate) << figures.seconds;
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

  // A run by an unprivileged user when the test runs as root. That user may
  // not reach the build folder (a checkout under /root), so it runs a copy
  // of the program in the test's own folder.
  ChildSpec unprivileged_child(const char *program) const {
    ChildSpec child = spec(program);
    const fs::path copy = root_ / program_path(program).filename();
    fs::copy_file(program_path(program), copy,
                  fs::copy_options::overwrite_existing);
    fs::permissions(root_,
                    fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
    child.command[launcher.size()] = copy.string();
    child.unprivileged = true;
    return child;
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

bool runs_as_root() {
#ifdef _WIN32
  return false;
#else
  return geteuid() == 0;
#endif
}

// Runs the check on each case of the table, each under its name. Cases that
// need root are left out when the test does not run as root, and the test
// then skips, naming them and the reason.
template <class Case, class Check>
void check_cases_root_allows(std::span<const Case> cases, const char *reason,
                             Check check) {
  std::string left_out;
  for (const Case &c : cases) {
    if (c.needs_root && !runs_as_root()) {
      left_out += std::string("\n  ") + c.name;
      continue;
    }
    SCOPED_TRACE(c.name);
    check(c);
  }
  if (!left_out.empty())
    GTEST_SKIP() << "not root: " << reason << " for" << left_out;
}

#ifndef _WIN32
// Where every user may create files but remove only their own, as in /tmp.
void make_shared_folder(const fs::path &folder) {
  fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit);
}

// Only root may give a file away.
void give_to_other_user(const fs::path &path) {
  if (lchown(path.c_str(), unprivileged_user_id, unprivileged_user_id) != 0)
    throw std::system_error(errno, std::system_category(),
                            "cannot give away " + path.string());
}

// A file that a planted name points at, and what it holds until something
// writes it.
fs::path kept_file(const fs::path &work) { return work / "kept"; }
constexpr const char *kept_text = "kept\n";
#endif

// Ways the result file can be out of reach; the run goes on without it.
struct UnwritableFile {
  const char *name;
  void (*prepare)(const fs::path &work);
  // The message on standard error, after "complex32dynamic: ".
  std::string message;
  // Run by an unprivileged user when the test runs as root.
  bool unprivileged = false;
  // The case plants files of another user, which only root may do.
  bool needs_root = false;
  // What must hold of the files the case prepared, after the run.
  void (*check)(const fs::path &work) = nullptr;
};

#ifdef _WIN32
constexpr const char *folder_as_file_error = "Permission denied";
#else
constexpr const char *folder_as_file_error = "Is a directory";
#endif

// Windows has no full device, no FIFO, no sticky folder, and a folder's
// read-only attribute does not keep files from being created in it.
const UnwritableFile unwritable_files[] = {
    {.name = "name taken by a folder",
     .prepare =
         [](const fs::path &work) {
           fs::create_directory(work / result_file_name);
         },
     .message = std::string("cannot create results_complex_dynamic_32.txt: ") +
                folder_as_file_error},
#ifndef _WIN32
    {.name = "folder without write permission",
     .prepare =
         [](const fs::path &work) {
           fs::permissions(work,
                           fs::perms::owner_write | fs::perms::group_write |
                               fs::perms::others_write,
                           fs::perm_options::remove);
         },
     .message =
         "cannot create results_complex_dynamic_32.txt: Permission denied",
     .unprivileged = true},
    {.name = "full disk",
     .prepare =
         [](const fs::path &work) {
           fs::create_symlink("/dev/full", work / result_file_name);
         },
     .message = "cannot write results_complex_dynamic_32.txt: No space left "
                "on device"},
    // Opening it would wait for a reader for ever.
    {.name = "FIFO without a reader",
     .prepare =
         [](const fs::path &work) {
           if (mkfifo((work / result_file_name).c_str(), 0666) != 0)
             throw std::system_error(errno, std::system_category(), "mkfifo");
         },
     .message = "cannot create results_complex_dynamic_32.txt: No such device "
                "or address"},
    // What another user may plant in a shared folder, against a run by root:
    // a link to a file of root's, which must not be overwritten, ...
    {.name = "shared folder, link of another user to an existing file",
     .prepare =
         [](const fs::path &work) {
           make_shared_folder(work);
           std::ofstream(kept_file(work)) << kept_text;
           fs::create_symlink(kept_file(work), work / result_file_name);
           give_to_other_user(work / result_file_name);
         },
     .message = "cannot create results_complex_dynamic_32.txt: link of "
                "another user in a shared folder",
     .needs_root = true,
     .check =
         [](const fs::path &work) {
           EXPECT_EQ(read_file(kept_file(work)), kept_text);
         }},
    // ... a link to where root would create a file of the other user's
    // choosing, ...
    {.name = "shared folder, link of another user to a missing file",
     .prepare =
         [](const fs::path &work) {
           make_shared_folder(work);
           fs::create_symlink(kept_file(work), work / result_file_name);
           give_to_other_user(work / result_file_name);
         },
     .message = "cannot create results_complex_dynamic_32.txt: link of "
                "another user in a shared folder",
     .needs_root = true,
     .check =
         [](const fs::path &work) {
           EXPECT_FALSE(fs::exists(kept_file(work)));
         }},
    // ... a file that the other user then reads or swaps, ...
    {.name = "shared folder, file of another user",
     .prepare =
         [](const fs::path &work) {
           make_shared_folder(work);
           std::ofstream(work / result_file_name) << kept_text;
           give_to_other_user(work / result_file_name);
         },
     .message = "cannot create results_complex_dynamic_32.txt: file of "
                "another user in a shared folder",
     .needs_root = true,
     .check =
         [](const fs::path &work) {
           EXPECT_EQ(read_file(work / result_file_name), kept_text);
         }},
    // ... a link of root's to such a link: the rule holds at every link of
    // a chain, ...
    {.name = "shared folder, link of the user to a link of another user",
     .prepare =
         [](const fs::path &work) {
           make_shared_folder(work);
           std::ofstream(kept_file(work)) << kept_text;
           fs::create_symlink(kept_file(work), work / "planted");
           give_to_other_user(work / "planted");
           fs::create_symlink("planted", work / result_file_name);
         },
     .message = "cannot create results_complex_dynamic_32.txt: link of "
                "another user in a shared folder",
     .needs_root = true,
     .check =
         [](const fs::path &work) {
           EXPECT_EQ(read_file(kept_file(work)), kept_text);
         }},
    // ... and at every link of the folders on its way: the user's own link
    // into a folder reached through another user's link, ...
    {.name = "shared folder, link of the user through a link of another "
             "user to a folder",
     .prepare =
         [](const fs::path &work) {
           make_shared_folder(work);
           fs::create_directory(work / "elsewhere");
           fs::create_symlink(work / "elsewhere", work / "planted");
           give_to_other_user(work / "planted");
           fs::create_symlink("planted/results.txt", work / result_file_name);
         },
     .message = "cannot create results_complex_dynamic_32.txt: link of "
                "another user in a shared folder",
     .needs_root = true,
     .check =
         [](const fs::path &work) {
           EXPECT_TRUE(fs::is_empty(work / "elsewhere"));
         }},
    // ... and for the file at its end, ...
    {.name = "shared folder, link of the user to a file of another user",
     .prepare =
         [](const fs::path &work) {
           make_shared_folder(work);
           std::ofstream(kept_file(work)) << kept_text;
           give_to_other_user(kept_file(work));
           fs::create_symlink(kept_file(work), work / result_file_name);
         },
     .message = "cannot create results_complex_dynamic_32.txt: file of "
                "another user in a shared folder",
     .needs_root = true,
     .check =
         [](const fs::path &work) {
           EXPECT_EQ(read_file(kept_file(work)), kept_text);
         }},
    // ... and a second name of a file of root's.
    {.name = "shared folder, hard link to a file of the user",
     .prepare =
         [](const fs::path &work) {
           make_shared_folder(work);
           std::ofstream(kept_file(work)) << kept_text;
           fs::create_hard_link(kept_file(work), work / result_file_name);
         },
     .message = "cannot create results_complex_dynamic_32.txt: file with "
                "another name in a shared folder",
     .check =
         [](const fs::path &work) {
           EXPECT_EQ(read_file(kept_file(work)), kept_text);
         }},
#endif
};

TEST_F(Run, SaysWhyTheResultFileIsMissingAndCompletesTheRun) {
  check_cases_root_allows<UnwritableFile>(
      unwritable_files, "cannot plant files of another user",
      [this](const UnwritableFile &c) {
        reset_work();
        c.prepare(work());

        const ChildResult result =
            run_child(c.unprivileged ? unprivileged_child(with_scripted_clock)
                                     : spec(with_scripted_clock),
                      "\n");

        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(split_lines(result.output),
                  expected_console(scripted_figures));
        // When it happens, and once more below the closing lines.
        const std::string message = "complex32dynamic: " + c.message;
        EXPECT_EQ(split_lines(result.error), (Lines{message, message}));
        if (c.check != nullptr)
          c.check(work());
      });
}

// A user's own link and file in a shared folder, and the folder owner's
// link, are written as anywhere else.
TEST_F(Run, WritesWhatTheUserMayTrustInASharedFolder) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no sticky folders";
#else
  struct TrustedFile {
    const char *name;
    void (*prepare)(const fs::path &work);
    bool needs_root;
  };
  const TrustedFile trusted_files[] = {
      {"link of the user",
       [](const fs::path &work) {
         fs::create_symlink(kept_file(work), work / result_file_name);
       },
       false},
      {"old result file of the user",
       [](const fs::path &work) {
         std::ofstream(work / result_file_name)
             << join_lines(Lines(40, std::string(100, 'x')));
         // The check reads the result file through this link.
         fs::create_symlink(work / result_file_name, kept_file(work));
       },
       false},
      {"chain of links of the user",
       [](const fs::path &work) {
         fs::create_symlink(kept_file(work), work / "middle");
         fs::create_symlink("middle", work / result_file_name);
       },
       false},
      {"link of the folder's owner",
       [](const fs::path &work) {
         fs::create_symlink(kept_file(work), work / result_file_name);
         give_to_other_user(work / result_file_name);
         give_to_other_user(work);
       },
       true},
  };
  check_cases_root_allows<TrustedFile>(
      trusted_files, "cannot give files to another user",
      [this](const TrustedFile &c) {
        reset_work();
        make_shared_folder(work());
        c.prepare(work());

        const ChildResult result = run_child(spec(with_scripted_clock), "\n");

        EXPECT_EQ(result.error, "");
        EXPECT_EQ(split_lines(read_file(kept_file(work()))),
                  expected_result_file(scripted_figures));
      });
#endif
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

int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  launcher.assign(argv + 1, argv + argc);
  return RUN_ALL_TESTS();
}
