#pragma once

// Starts one run of the benchmark and waits for its end, within a time
// limit and as long as the user does not interrupt the series. Whatever
// the run starts ends with it.

#include <filesystem>
#include <string>

namespace complex32dynamic_stats {

// How a run went: whether it succeeded, and if not, why.
struct RunOutcome {
  // Exited with status 0, within the time limit, not interrupted.
  bool succeeded = false;
  // What went wrong, as "exited with status 3"; empty if it succeeded.
  std::string failure;
};

// Runs the program in the working folder with no input, its output
// discarded and its standard error kept in error_file.
RunOutcome run_process(const std::filesystem::path &program,
                       const std::filesystem::path &work,
                       const std::filesystem::path &error_file,
                       unsigned timeout_seconds);

// From now on Ctrl+C, SIGTERM and SIGHUP (on POSIX systems) end the series
// after the completed runs instead of ending the tool; the run under way
// is ended with everything it started.
void keep_runs_on_interrupt();

// Whether the user has interrupted the series.
bool was_interrupted();

// Makes ready for a series of runs: on Linux, the tool becomes the parent of
// what a run leaves behind, so that it can end it; on POSIX systems, the
// timeout's alarm ends the run under way instead of the tool.
void prepare_for_runs();

} // namespace complex32dynamic_stats
