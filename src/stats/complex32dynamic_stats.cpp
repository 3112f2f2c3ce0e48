// complex32dynamic-stats: runs the benchmark many times, and states what the
// figures of one series, the difference between two, or the ranking of many
// machines say with confidence.

#include "command/command_line.hpp"
#include "standard_streams.hpp"

#include <csignal>

// What escapes is running out of memory while the command line is set up,
// which ends the tool as std::terminate would.
// NOLINTNEXTLINE(bugprone-exception-escape)
int main(int argc, char **argv) {
  complex32dynamic::open_standard_streams();
#ifdef SIGXFSZ
  // A file-size limit makes a write fail with EFBIG, which is reported,
  // instead of ending the tool with its temporary file left behind.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  return complex32dynamic_stats::run_command_line(argc, argv);
}
