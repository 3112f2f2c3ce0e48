// Stands in for the benchmark in the tests of `run`, failing as the variable
// COMPLEX32DYNAMIC_STATS_FAKE says: "exit" (status 3, after a message),
// "escape" (status 3, after a message with control characters), "garbled"
// (a result file with a broken figure), "nothing" (no result file), "fifo"
// (a FIFO in place of the result file, POSIX only), "stall N" (the runs
// after the first N wait for a minute, so that the test can interrupt the
// series; a stalled run's end is a line of the log). Otherwise it writes a
// result file with known figures.
//
// Each start is a line of the file that COMPLEX32DYNAMIC_STATS_FAKE_LOG
// names. Where COMPLEX32DYNAMIC_STATS_FAKE_GROUP_LOG names a file (POSIX
// only), each start first leaves a child that sleeps for a minute, and adds
// its process group to that file; in the mode "escape group" the child
// leaves the run's group first, and the run then writes its result file.
// Otherwise the child, which ignores SIGTERM, leaves a child of its own in
// the group, and where COMPLEX32DYNAMIC_STATS_FAKE_CHILD_LOG names a file,
// each of the two adds "child PID" or "grandchild PID" to it, and on Linux
// "child PID outlived its parent" (or grandchild) once its parent has ended
// before it.

#include "read_file.hpp"
#include "support/report.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#ifndef _WIN32
#include <csignal>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace {

// Adds a line to the log; how many lines it holds now.
long note(const char *line) {
  const char *log = std::getenv("COMPLEX32DYNAMIC_STATS_FAKE_LOG");
  if (log == nullptr)
    return 0;
  std::ofstream(log, std::ios::app) << line << "\n";
  const std::string text = complex32dynamic_system::read_file(log).value_or("");
  return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}

#ifndef _WIN32
// Adds the line to the file that the variable names, if it names one.
void note_in(const char *variable, const std::string &line) {
  const char *log = std::getenv(variable);
  if (log != nullptr)
    std::ofstream(log, std::ios::app) << line << "\n";
}

// Sleeps for a minute; on Linux, notes first if its parent ends before then.
// The run goes on once it has closed ready, by when it is noted and watches.
[[noreturn]] void linger(const char *role, int ready) {
  const std::string name = role + std::string(" ") + std::to_string(getpid());
  note_in("COMPLEX32DYNAMIC_STATS_FAKE_CHILD_LOG", name);
#ifdef __linux__
  sigset_t parent_ended;
  sigemptyset(&parent_ended);
  sigaddset(&parent_ended, SIGUSR1);
  sigprocmask(SIG_BLOCK, &parent_ended, nullptr);
  const pid_t parent = getppid();
  prctl(PR_SET_PDEATHSIG, SIGUSR1);
  close(ready);
  timespec minute{60, 0};
  // Its parent may have ended before the call above.
  if (getppid() != parent || sigtimedwait(&parent_ended, nullptr, &minute) > 0)
    note_in("COMPLEX32DYNAMIC_STATS_FAKE_CHILD_LOG",
            name + " outlived its parent");
#else
  close(ready);
#endif
  std::this_thread::sleep_for(std::chrono::seconds(60));
  _exit(0);
}
#endif

// A child that would outlive the run if nothing ended it; one that leaves
// the run's process group for a session of its own, as a daemon does, if
// it escapes, and otherwise one that only SIGKILL ends, with a child of its
// own.
void leave_a_child(bool escapes) {
#ifndef _WIN32
  const char *log = std::getenv("COMPLEX32DYNAMIC_STATS_FAKE_GROUP_LOG");
  if (log == nullptr)
    return;
  int escaped[2];
  if (pipe(escaped) != 0)
    return;
  const pid_t child = fork();
  if (child == 0) {
    if (escapes) {
      setsid();
      close(escaped[1]);
      std::this_thread::sleep_for(std::chrono::seconds(60));
      _exit(0);
    }
    std::signal(SIGTERM, SIG_IGN);
    if (fork() == 0)
      linger("grandchild", escaped[1]);
    linger("child", escaped[1]);
  }
  // Once the child is in its own group, if it escapes at all, or its child
  // and it watch their parents.
  close(escaped[1]);
  char nothing = 0;
  [[maybe_unused]] const ssize_t got = read(escaped[0], &nothing, 1);
  close(escaped[0]);
  std::ofstream(log, std::ios::app) << (escapes ? child : getpgrp()) << "\n";
#else
  (void)escapes;
#endif
}

} // namespace

int main() {
  const char *setting = std::getenv("COMPLEX32DYNAMIC_STATS_FAKE");
  const std::string mode = setting == nullptr ? "" : setting;
  leave_a_child(mode == "escape group");
  const long starts = note("started");
  if (mode.starts_with("stall ") && starts > std::atol(mode.c_str() + 6)) {
    // Long enough for any test to interrupt it; short enough that a run
    // nobody ends does not linger. Its last line shows it was not ended.
    std::this_thread::sleep_for(std::chrono::seconds(60));
    note("the stalled run went on");
    return 5;
  }
  if (mode == "exit") {
    std::fputs("fake: cannot go on\n", stderr);
    return 3;
  }
  if (mode == "nothing")
    return 0;
  if (mode == "escape") {
    std::fwrite("\x1b[31mred\0", 1, 9, stderr);
    return 3;
  }
#ifndef _WIN32
  if (mode == "fifo")
    return mkfifo(test_support::result_file_name, 0666) == 0 ? 0 : 4;
#endif
  std::FILE *file = std::fopen(test_support::result_file_name, "w");
  if (file == nullptr)
    return 4;
  test_support::RunFigures figures = {test_support::figures_taking(0.00125),
                                      test_support::figures_taking(2),
                                      test_support::figures_taking(0.001)};
  if (mode == "garbled")
    figures[0].seconds = "0.0o125";
  std::fputs(test_support::result_file_text(figures).c_str(), file);
  return std::fclose(file) == 0 ? 0 : 4;
}
