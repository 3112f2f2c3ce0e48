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

#include "read_file.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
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

// A child that would outlive the run if nothing ended it; one that leaves
// the run's process group for a session of its own, as a daemon does, if
// it escapes.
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
    if (escapes)
      setsid();
    close(escaped[1]);
    std::this_thread::sleep_for(std::chrono::seconds(60));
    _exit(0);
  }
  // Once the child is in its own group, if it escapes at all.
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
    return mkfifo("results_complex_dynamic_32.txt", 0666) == 0 ? 0 : 4;
#endif
  std::FILE *file = std::fopen("results_complex_dynamic_32.txt", "w");
  if (file == nullptr)
    return 4;
  std::fputs("Korvendal Benchmark Standard Complex Dynamic for x86_32bit "
             "system 2006.08.08\n\n\n"
             "1. Numeric Simulation. <Integer>\n\n",
             file);
  std::fputs(mode == "garbled" ? "It spends: 0.0o125 Secs\n"
                               : "It spends: 0.00125 Secs\n",
             file);
  std::fputs("It is:     26.2144 M Executions/Secs\n\n"
             "2. Numeric Simulation. <Float>\n\n"
             "It spends: 2 Secs\nIt is:     0.016384 M Executions/Secs\n\n"
             "3. DNA Simulation. <Logic>\n\n"
             "It spends: 0.001 Secs\nIt is:     32.768 M Executions/Secs\n",
             file);
  return std::fclose(file) == 0 ? 0 : 4;
}
