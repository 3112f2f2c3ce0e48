#include "analyse/machine_names.hpp"

#include "text/name_text.hpp"

#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

namespace complex32dynamic_stats {

namespace fs = std::filesystem;

namespace {

// The name run recorded for the series' machine, else its host's; empty for
// a folder of result files or a series that records neither.
std::string recorded_name(const Series &series) {
  if (!series.context)
    return "";
  if (!series.context->machine.name.empty())
    return series.context->machine.name;
  return series.context->machine.host_name;
}

} // namespace

bool is_json_file(const std::string &path) {
  std::error_code error;
  return fs::path(path).extension() == ".json" &&
         !fs::is_directory(path, error);
}

std::string name_from_path(const std::string &path) {
  fs::path normal = fs::path(path).lexically_normal();
  if (normal.filename().empty() && normal.has_parent_path())
    normal = normal.parent_path();
  std::error_code error;
  if (fs::is_directory(normal, error) || !normal.has_extension())
    return normal.filename().string();
  return normal.stem().string();
}

std::vector<ContestedName> contested_names(const std::vector<Series> &series) {
  std::vector<ContestedName> contested;
  // By the name as the reports show it: lab1 and lab1 with a zero-width
  // space after it, shown as lab1\u200B, are two names; lab1\u200B written
  // out in letters is the same name as the second.
  std::unordered_map<std::string, std::size_t> first_claim;
  std::unordered_map<std::string, std::size_t> entry;
  for (std::size_t k = 0; k < series.size(); ++k) {
    const std::string name = shown_name(recorded_name(series[k]));
    if (name.empty())
      continue;
    const auto [first, added] = first_claim.try_emplace(name, k);
    if (added)
      continue;
    const auto [found, new_entry] = entry.try_emplace(name, contested.size());
    if (new_entry)
      contested.push_back(
          {recorded_name(series[first->second]), {first->second}});
    contested[found->second].machines.push_back(k);
  }
  return contested;
}

std::vector<std::string> machine_names(const std::vector<Series> &series) {
  std::unordered_set<std::string> contested;
  for (const ContestedName &name : contested_names(series))
    contested.insert(shown_name(name.name));
  // The names given, as shown: no two machines are shown alike. A name a
  // series records and no other claims is its own, taken first, so that a
  // file named after it, whatever comes first, cannot take it.
  std::vector<std::string> names(series.size());
  std::vector<bool> named(series.size(), false);
  std::unordered_set<std::string> taken;
  for (std::size_t k = 0; k < series.size(); ++k) {
    const std::string name = recorded_name(series[k]);
    const std::string shown = shown_name(name);
    if (shown.empty() || contested.contains(shown))
      continue;
    names[k] = name;
    named[k] = true;
    taken.insert(shown);
  }
  // The next count to try after each name, so that ten thousand machines
  // of one name are named in linear time.
  std::unordered_map<std::string, std::size_t> next_count;
  // Series files as run names them, NAME.json, before other files and
  // folders of the same name: a file lab1 beside lab1.json, which comes
  // first in the order of files, must not take the name from it.
  std::vector<std::size_t> order;
  for (const bool json_files : {true, false})
    for (std::size_t k = 0; k < series.size(); ++k)
      if (!named[k] && is_json_file(series[k].name) == json_files)
        order.push_back(k);
  for (const std::size_t k : order) {
    const std::string name = name_from_path(series[k].name);
    const std::string shown = shown_name(name);
    std::string unique = name;
    std::string unique_shown = shown;
    if (taken.contains(unique_shown)) {
      std::size_t &count = next_count.try_emplace(shown, 2).first->second;
      do {
        unique = name + "#" + std::to_string(count++);
        unique_shown = shown_name(unique);
      } while (taken.contains(unique_shown));
    }
    taken.insert(std::move(unique_shown));
    names[k] = std::move(unique);
  }
  return names;
}

} // namespace complex32dynamic_stats
