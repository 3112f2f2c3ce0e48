// run: the benchmark many times, each run in a folder of its own, into a
// series file.

#include "command/messages.hpp"
#include "command/verbs.hpp"
#include "errors/input_error.hpp"
#include "files/file_output.hpp"
#include "model/series.hpp"
#include "read/series_writer.hpp"
#include "run/benchmark_search.hpp"
#include "run/progress.hpp"
#include "run/run_process.hpp"
#include "run/runner.hpp"
#include "run/system_info.hpp"

#include <array>
#include <exception>
#include <filesystem>
#include <system_error>

namespace complex32dynamic_stats {

namespace {

// The benchmark the runs start: the one named, else the one beside this
// tool or on PATH. Throws InputError if there is none to start.
std::filesystem::path benchmark_program(const Options &options) {
  const std::filesystem::path program =
      options.program.empty() ? find_benchmark()
                              : std::filesystem::path(options.program);
  if (program.empty())
    throw InputError("complex32dynamic",
                     "not found beside this tool or on PATH; name it with "
                     "--program");
  std::error_code error;
  const std::filesystem::file_status status =
      std::filesystem::status(program, error);
  if (std::filesystem::is_directory(status))
    throw InputError(program.string(), "a folder, not a program");
  if (!std::filesystem::exists(status))
    throw InputError(program.string(), "no such program");
  if (!std::filesystem::is_regular_file(status))
    throw InputError(program.string(), "not a regular file");
  // Each run starts in a folder of its own.
  return std::filesystem::absolute(program);
}

// Writes the series run, unless it was interrupted before its first run,
// and says where it is.
int write_series(const Series &series, const Options &options) {
  if (series.context->interrupted && series.runs.empty()) {
    print_error("interrupted before the first run completed; " +
                options.output + " is left as it was");
    return interrupted;
  }
  try {
    write_file_whole(options.output, series_file_text(series));
  } catch (const OutputError &writing) {
    print_error(writing.what());
    return write_failed;
  }
  if (series.context->interrupted) {
    print_error("interrupted: " + std::to_string(series.runs.size()) +
                " completed runs kept in " + options.output);
    return interrupted;
  }
  const std::array<std::string, 2> finished = finished_lines(
      series.runs.size(), options.warmup, options.output, options.invoked_as);
  print_error(finished[0]);
  print_continuation(finished[1]);
  return success;
}

} // namespace

int run_series_verb(const Options &options) {
  RunSettings settings;
  settings.runs = options.runs;
  settings.warmup = options.warmup;
  settings.cpu = options.cpu;
  settings.timeout_seconds = options.timeout;
  settings.program = benchmark_program(options);
  // Not after the runs, which a missing folder would waste.
  try {
    check_output_file(options.output);
  } catch (const OutputError &unwritable) {
    print_error(unwritable.what());
    return bad_input;
  }
  settings.show_progress = standard_error_is_terminal();
  settings.spare_folder =
      std::filesystem::absolute(options.output).parent_path();
  if (settings.cpu) {
    try {
      pin_to_cpu(*settings.cpu);
    } catch (const std::exception &pinning) {
      print_error(std::string("--cpu: ") + pinning.what());
      return bad_input;
    }
  }

  keep_runs_on_interrupt();
  Series series;
  try {
    series = run_series(settings);
  } catch (const RunFailure &failure) {
    print_error(failure.what());
    return run_failed;
  }
  series.context->machine.name = options.name;
  return write_series(series, options);
}

} // namespace complex32dynamic_stats
