// show, compare and rank: read series, analyse them, and write the report
// in the format asked for, with a picture or page beside it if asked.

#include "analyse/analysis.hpp"
#include "analyse/parallel.hpp"
#include "analyse/rank.hpp"
#include "command/messages.hpp"
#include "command/verbs.hpp"
#include "errors/input_error.hpp"
#include "files/file_output.hpp"
#include "read/expected_machines.hpp"
#include "read/inputs.hpp"
#include "report/build/compare.hpp"
#include "report/build/rank.hpp"
#include "report/build/rank_words.hpp"
#include "report/build/show.hpp"
#include "report/render/formats.hpp"
#include "run/progress.hpp"
#include "text/name_text.hpp"
#include "text/shell_word.hpp"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>

namespace complex32dynamic_stats {

namespace {

// Writes the report, then the file asked for beside it, if any (a picture,
// a page): a file that cannot be written does not take the report with it.
int write_report_and_file(const std::string &report, const std::string &file,
                          const std::function<std::string()> &file_text) {
  const bool reported = write_report(report);
  if (!reported)
    print_error("cannot write the report to standard output");
  if (!file.empty()) {
    try {
      write_file_whole(file, file_text());
    } catch (const OutputError &error) {
      print_error(error.what());
      return write_failed;
    }
  }
  return reported ? success : write_failed;
}

// Reads one series, naming on standard error the folders a folder holds,
// which are not read into, and leaving out the files of a folder that are
// not result files, each named, if asked to.
// The command that ranks a folder of series files, as the tool was started
// and quoted for the shell, so that it runs as written.
std::string rank_hint(const SeriesFolderGiven &folder, const Options &options) {
  const std::string count = std::to_string(folder.series_files);
  const std::optional<std::string> path = shell_path(folder.path);
  if (!path || options.invoked_as.empty())
    return "holds " + count + " series files: rank them with the rank verb";
  return "holds " + count + " series files: rank them with " +
         shell_word(options.invoked_as) + " rank " + *path;
}

Series read_one_series(const std::string &path, const Options &options) {
  SeriesRead read;
  try {
    read = load_series(path, options.skip_invalid ? InvalidFiles::skip
                                                  : InvalidFiles::refuse);
  } catch (const SeriesFolderGiven &folder) {
    throw InputError(folder.path, rank_hint(folder, options));
  }
  for (const std::string &message : read.folders_not_read)
    print_error("left out " + message);
  for (const std::string &message : read.skipped)
    print_error("skipped " + message);
  return std::move(read.series);
}

unsigned jobs_of(const Options &options) {
  return options.jobs.value_or(std::min(processors_available(), most_jobs));
}

// How --baseline names a machine by its path, quoted for the shell; nothing
// for a path no command line can show.
std::string baseline_hint(const std::string &path) {
  const std::optional<std::string> word = shell_path(path);
  return word ? ", as --baseline " + *word : "";
}

// The machine --baseline names: by the name the ranking gives it, or by the
// path it was read from. A name that two series claimed is refused, with
// the paths that tell them apart.
std::size_t baseline_index(const std::vector<Series> &series,
                           const std::vector<std::string> &names,
                           const std::string &baseline) {
  if (baseline.empty())
    return 0;
  for (const ContestedName &contested : contested_names(series)) {
    if (shown_name(contested.name) != shown_name(baseline))
      continue;
    std::string candidates;
    for (const std::size_t k : contested.machines)
      candidates += (candidates.empty() ? "" : ", ") + names[k] + " (" +
                    series[k].name + ")";
    throw InputError(
        "--baseline",
        std::to_string(contested.machines.size()) +
            " series claim the name \"" + baseline + "\": " + candidates +
            "; name one by its path" +
            baseline_hint(series[contested.machines.front()].name));
  }
  const auto named = std::find(names.begin(), names.end(), baseline);
  if (named != names.end())
    return static_cast<std::size_t>(named - names.begin());
  // As paths, so that results/lab1.json names results\\lab1.json on
  // Windows.
  const std::filesystem::path wanted =
      std::filesystem::path(baseline).lexically_normal();
  for (std::size_t k = 0; k < series.size(); ++k)
    if (std::filesystem::path(series[k].name).lexically_normal() == wanted)
      return k;
  std::string known;
  for (const std::string &name : names)
    known += (known.empty() ? "" : ", ") + name;
  throw InputError("--baseline", "no machine named \"" + baseline +
                                     "\" (the machines: " + known + ")");
}

// The machines to rank, what was left out named on standard error; fewer
// than two are refused, with what was left out if anything was, as a file
// named alone would be.
MachinesRead read_machines(const Options &options, StageProgress &progress) {
  MachinesRead read =
      load_machines(options.inputs, [&progress](std::size_t count) {
        progress.update("reading the series", count, 0);
      });
  progress.clear();
  for (const std::string &message : read.folders_not_read)
    print_error("left out " + message);
  const std::vector<Series> &series = read.machines;
  if (series.size() < 2 && !read.files_left_out.empty())
    refuse_input(read.files_left_out);
  for (const std::string &message : read.files_left_out)
    print_error("left out " + message);
  if (series.empty())
    throw InputError(options.inputs.front(), "holds no series to rank");
  if (series.size() < 2)
    throw InputError(options.inputs.front(),
                     "one machine is not a ranking: found " +
                         machine_names(series).front() + " (" +
                         series.front().name +
                         "); name two or more series files or folders");
  return read;
}

} // namespace

int show_verb(const Options &options) {
  std::vector<Series> series;
  for (const std::string &path : options.inputs)
    series.push_back(read_one_series(path, options));
  std::vector<SeriesReport> reports;
  for (const Series &one : series)
    reports.push_back(describe_series(one));
  const Document document = show_document(reports);
  return write_report_and_file(
      report_formats[options.format].render(document), options.plot,
      [&document] { return format_named("svg").render(document); });
}

int compare_verb(const Options &options) {
  const Series base = read_one_series(options.base, options);
  const Series candidate = read_one_series(options.candidate, options);
  const ComparisonReport report =
      compare_series(base, candidate, jobs_of(options));
  const Document document = compare_document(report);
  return write_report_and_file(
      report_formats[options.format].render(document), options.plot,
      [&document] { return format_named("svg").render(document); });
}

int rank_verb(const Options &options) {
  // Read first: a wrong list is refused before the series are read.
  std::vector<std::string> expected;
  if (!options.expect.empty())
    expected = read_expected_machines(options.expect, options.expect);
  // Cleared before anything else is written to either stream.
  StageProgress progress(standard_error_is_terminal());
  const MachinesRead read = read_machines(options, progress);
  const std::vector<Series> &series = read.machines;
  const std::vector<std::string> names = machine_names(series);
  const std::size_t baseline = baseline_index(series, names, options.baseline);
  RankReport report = rank_machines(
      series, names, baseline, options.slower_by / 100.0, jobs_of(options),
      [&progress](const char *stage, std::size_t done, std::size_t total) {
        progress.update(stage, done, total);
      });
  progress.clear();
  report.notes.left_out = read.files_left_out;
  report.notes.expected = expected.size();
  report.notes.missing = missing_machines(expected, series);
  if (!report.notes.missing.empty())
    print_error(written(missing_machines_text(report.notes), text_name));
  const Document document = rank_document(report);
  const int status = write_report_and_file(
      report_formats[options.format].render(document), options.html,
      [&document] { return format_named("html").render(document); });
  if (status != success)
    return status;
  // A machine to act on comes before inputs to look at: the report names
  // both.
  if (options.check_peers && !report.peers.slower.empty())
    return slower_than_peers;
  return read.files_left_out.empty() && report.notes.missing.empty()
             ? success
             : inputs_left_out;
}

} // namespace complex32dynamic_stats
