/*
 * Carries out a series one run at a time and gathers the figures with a record of the machine,
 * program and settings. run_series fills in that record, then has run_once make a folder, run the
 * program there and parse the result file it leaves. A failed run throws out of the whole series,
 * while an interrupt only stops the loop and keeps the completed runs.
 */
#include "run/runner.hpp"

#include "errors/input_error.hpp"
#include "read/input_file.hpp"
#include "read/result_file.hpp"
#include "read/sha256.hpp"
#include "run/progress.hpp"
#include "run/run_folder.hpp"
#include "run/run_process.hpp"
#include "run/system_info.hpp"
#include "text/control_characters.hpp"

#include <string>
#include <system_error>
#include <utility>

namespace complex32dynamic_stats {

namespace fs = std::filesystem;

namespace {

// The first line of what the run wrote on standard error, for the message.
std::string first_error_line(const fs::path &path) {
  std::string text;
  try {
    text = read_input_file(path, path.string(), 200);
  } catch (const InputError &) {
    // The text is only an addition to a failure's message, so a file that cannot be read must not
    // replace that failure with its own.
    return "";
  }
  text = text.substr(0, text.find_first_of("\r\n"));
  // Escaped here, since a NUL would end the message early.
  return text.empty() ? "" : ": " + escape_control_characters(text, false);
}

// Removes the folder, with all the run left in it, however the run ends.
class FolderRemover {
public:
  explicit FolderRemover(fs::path folder) : folder_(std::move(folder)) {}
  // A copy would remove the folder while the other object still stands for it.
  FolderRemover(const FolderRemover &) = delete;
  FolderRemover &operator=(const FolderRemover &) = delete;
  ~FolderRemover() {
    std::error_code ignored;
    // The form that reports errors by code, since this may run while a RunFailure is on its way
    // out, when a second exception would end the tool.
    fs::remove_all(folder_, ignored);
  }
  const fs::path &folder() const { return folder_; }

private:
  fs::path folder_;
};

// One run, in a folder of its own that is removed afterwards.
RunFigures run_once(const RunSettings &settings, const std::string &run_name) {
  const fs::path &program = settings.program;
  const FolderRemover remover(create_run_folder(settings.spare_folder));
  // The run's working folder is kept apart from its error file, so the two cannot clash over a
  // name.
  const fs::path work = remover.folder() / "work";
  const fs::path error_file = remover.folder() / "stderr";
  fs::create_directory(work);
  const RunOutcome outcome =
      run_process(program, work, error_file, settings.timeout_seconds);
  // Asked before the outcome, since an interrupt kills the run and would otherwise be reported as
  // its failure. run_series drops these empty figures.
  if (was_interrupted())
    return {};
  if (!outcome.succeeded)
    throw RunFailure(run_name + " " + outcome.failure +
                     first_error_line(error_file));
  const fs::path result_file = work / result_file_name;
  std::error_code error;
  if (!fs::exists(result_file, error))
    throw RunFailure(run_name + " left no result file" +
                     first_error_line(error_file));
  try {
    return parse_result_file(
        read_input_file(result_file, result_file_name, 8192), result_file_name);
  } catch (const InputError &bad_file) {
    throw RunFailure(run_name +
                     " left a broken result file: " + bad_file.what());
  }
}

} // namespace

Series run_series(const RunSettings &settings) {
  Series series;
  SeriesContext &context = series.context.emplace();
  context.machine = describe_machine(settings.cpu);
  context.program_path = fs::absolute(settings.program).string();
  context.program_sha256 = sha256_hex_of_file(settings.program);
  context.tool_version = STATS_VERSION;
  context.date = utc_timestamp();
  context.runs_requested = settings.runs;
  context.warmup = settings.warmup;
  context.pinned_cpu = settings.cpu;

  prepare_for_runs();
  const std::size_t total = settings.warmup + settings.runs;
  Progress progress(settings.show_progress, total);
  // Warm-ups come first: with 1 warm-up and 30 runs, k = 0 is the warm-up and k = 30 is "run 30 of
  // 30".
  for (std::size_t k = 0; k < total && !was_interrupted(); ++k) {
    progress.update(k, progress_label(k, settings.warmup, settings.runs));
    const bool warmup = k < settings.warmup;
    const std::string run_name =
        warmup ? "warm-up run " + std::to_string(k + 1) + " of " +
                     std::to_string(settings.warmup)
               : "run " + std::to_string(k - settings.warmup + 1) + " of " +
                     std::to_string(settings.runs);
    const RunFigures figures = run_once(settings, run_name);
    // Asked again after the run, as its figures are empty if the interrupt cut it short.
    if (!warmup && !was_interrupted())
      series.runs.push_back(figures);
  }
  context.interrupted = was_interrupted();
  return series;
}

} // namespace complex32dynamic_stats
