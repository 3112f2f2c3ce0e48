#include "analyse/rank.hpp"

#include "read/input_error.hpp"
#include "read/input_file.hpp"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace complex32dynamic_stats {

namespace fs = std::filesystem;

namespace {

// A series file is JSON, an object; a result file starts with the
// benchmark's banner. A byte-order mark and blank space come first in
// files that an editor has saved.
bool looks_like_series_file(const fs::path &file) {
  const std::string text = read_input_file(file, file.string(), 64);
  std::size_t at = text.starts_with("\xef\xbb\xbf") ? 3 : 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' ||
                              text[at] == '\r' || text[at] == '\n'))
    ++at;
  return at < text.size() && text[at] == '{';
}

// The regular files a folder holds, hidden ones aside, in the order of
// their names.
std::vector<fs::path> files_in(const std::string &folder) {
  std::vector<fs::path> files;
  for (const fs::path &entry : list_folder(folder, folder).others) {
    std::error_code error;
    if (fs::is_regular_file(entry, error))
      files.push_back(entry);
  }
  return files;
}

void load_input(const std::string &input, std::vector<Series> &machines) {
  std::error_code error;
  if (!fs::is_directory(input, error)) {
    machines.push_back(load_series(input));
    return;
  }
  std::vector<fs::path> series_files;
  std::vector<fs::path> other_files;
  for (const fs::path &file : files_in(input))
    (looks_like_series_file(file) ? series_files : other_files).push_back(file);
  if (series_files.empty()) {
    machines.push_back(load_series(input));
    return;
  }
  if (!other_files.empty())
    throw InputError(input, "holds both series files (" +
                                series_files.front().filename().string() +
                                ") and result files (" +
                                other_files.front().filename().string() +
                                "); a folder is one or the other");
  for (const fs::path &file : series_files)
    machines.push_back(
        load_series((fs::path(input) / file.filename()).string()));
}

// The last part of the path a series was read from: a file without its
// extension, a folder whatever its path ends with.
std::string name_from_path(const std::string &path) {
  fs::path normal = fs::path(path).lexically_normal();
  if (normal.filename().empty() && normal.has_parent_path())
    normal = normal.parent_path();
  std::error_code error;
  if (fs::is_directory(normal, error) || !normal.has_extension())
    return normal.filename().string();
  return normal.stem().string();
}

std::string short_sha256(const std::string &sha256) {
  return sha256.substr(0, 12) + "...";
}

std::vector<std::string> ranking_notes(const std::vector<Series> &series,
                                       const std::vector<std::string> &names) {
  std::vector<std::string> notes;
  // The machines by the program they ran, in the order first met.
  std::vector<std::pair<std::string, std::vector<std::string>>> programs;
  for (std::size_t k = 0; k < series.size(); ++k) {
    if (!series[k].context) {
      notes.push_back(names[k] + ": a folder of result files does not say "
                                 "which program or machine ran it");
      continue;
    }
    const std::string &sha256 = series[k].context->program_sha256;
    if (sha256.empty())
      continue;
    auto same = std::find_if(
        programs.begin(), programs.end(),
        [&sha256](const auto &program) { return program.first == sha256; });
    if (same == programs.end())
      programs.push_back({sha256, {names[k]}});
    else
      same->second.push_back(names[k]);
  }
  if (programs.size() < 2)
    return notes;
  std::string which;
  for (const auto &[sha256, machines] : programs) {
    which += which.empty() ? "" : "; ";
    which += short_sha256(sha256) + " on ";
    for (std::size_t k = 0; k < machines.size(); ++k)
      which += (k == 0 ? "" : ", ") + machines[k];
  }
  notes.push_back("the machines ran different program files (SHA-256 " + which +
                  "): the ranking compares the programs as well as the "
                  "processors");
  return notes;
}

} // namespace

std::vector<Series> load_machines(const std::vector<std::string> &inputs) {
  std::vector<Series> machines;
  for (const std::string &input : inputs)
    load_input(input, machines);
  return machines;
}

std::vector<std::string> machine_names(const std::vector<Series> &series) {
  std::vector<std::string> names;
  std::set<std::string> taken;
  for (const Series &one : series) {
    const std::string name =
        one.context && !one.context->machine.host_name.empty()
            ? one.context->machine.host_name
            : name_from_path(one.name);
    std::string unique = name;
    for (std::size_t count = 2; taken.contains(unique); ++count)
      unique = name + "#" + std::to_string(count);
    taken.insert(unique);
    names.push_back(unique);
  }
  return names;
}

RankReport rank_machines(const std::vector<Series> &series,
                         const std::vector<std::string> &names,
                         std::size_t baseline) {
  RankReport report;
  report.baseline = baseline;
  for (std::size_t k = 0; k < series.size(); ++k) {
    RankedMachine machine;
    machine.name = names[k];
    machine.report = describe_series(series[k]);
    if (k != baseline)
      machine.against_baseline =
          compare_series(series[baseline], series[k]).tests;
    report.machines.push_back(std::move(machine));
  }
  for (std::size_t test = 0; test < report.order.size(); ++test) {
    std::vector<std::size_t> &order = report.order[test];
    for (std::size_t k = 0; k < series.size(); ++k)
      order.push_back(k);
    std::stable_sort(order.begin(), order.end(),
                     [&report, test](std::size_t a, std::size_t b) {
                       return report.machines[a].report.tests[test].median >
                              report.machines[b].report.tests[test].median;
                     });
  }
  report.notes = ranking_notes(series, names);
  return report;
}

} // namespace complex32dynamic_stats
