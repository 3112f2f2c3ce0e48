#include "analyse/rank.hpp"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace complex32dynamic_stats {

namespace fs = std::filesystem;

namespace {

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

RankNotes ranking_notes(const std::vector<Series> &series) {
  RankNotes notes;
  for (std::size_t k = 0; k < series.size(); ++k) {
    if (!series[k].context) {
      notes.unknown_origin.push_back(k);
      continue;
    }
    const std::string &sha256 = series[k].context->program_sha256;
    if (sha256.empty())
      continue;
    auto same = std::find_if(
        notes.programs.begin(), notes.programs.end(),
        [&sha256](const ProgramMachines &one) { return one.sha256 == sha256; });
    if (same == notes.programs.end())
      notes.programs.push_back({sha256, {k}});
    else
      same->machines.push_back(k);
  }
  if (notes.programs.size() < 2)
    notes.programs.clear();
  return notes;
}

} // namespace

std::vector<std::string> machine_names(const std::vector<Series> &series) {
  std::vector<std::string> names;
  std::set<std::string> taken;
  for (const Series &one : series) {
    std::string name = name_from_path(one.name);
    if (one.context && !one.context->machine.name.empty())
      name = one.context->machine.name;
    else if (one.context && !one.context->machine.host_name.empty())
      name = one.context->machine.host_name;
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
                         std::size_t baseline, double smallest_slowdown) {
  RankReport report;
  report.baseline = baseline;
  for (std::size_t k = 0; k < series.size(); ++k) {
    RankedMachine machine;
    machine.name = names[k];
    machine.report = describe_series(series[k]);
    if (k != baseline) {
      machine.against_baseline =
          compare_series(series[baseline], series[k]).tests;
      machine.overall = compare_overall(series[baseline], series[k],
                                        machine.against_baseline);
    }
    report.machines.push_back(std::move(machine));
  }
  for (std::size_t k = 0; k < series.size(); ++k)
    report.overall_order.push_back(k);
  std::stable_sort(report.overall_order.begin(), report.overall_order.end(),
                   [&report](std::size_t a, std::size_t b) {
                     return report.machines[a].overall.ratio >
                            report.machines[b].overall.ratio;
                   });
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
  report.peers = compare_peers(series, smallest_slowdown);
  report.notes = ranking_notes(series);
  return report;
}

} // namespace complex32dynamic_stats
