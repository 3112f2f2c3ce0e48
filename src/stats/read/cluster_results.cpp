/*
 * Turns a results folder into one sorted list of entries, each with either a parsed series or the
 * reason it was set aside. read_cluster_results lists the folder and hands what is not a folder to
 * read_entry, which checks the name, then the file, then the contents, and stops at the first that
 * fails. A file that does not parse marks its own entry and the reading goes on.
 */
#include "read/cluster_results.hpp"

#include "errors/input_error.hpp"
#include "read/input_file.hpp"
#include "read/series.hpp"

#include <algorithm>

namespace complex32dynamic_stats {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view series_extension = ".json";

// The node a file's name is the series of: NODE.json, exactly.
std::string node_named(const std::string &file_name,
                       const std::unordered_set<std::string> &nodes) {
  // With n1 listed, "n1.json" gives "n1", while "n1.json.bak" and an unlisted "n2.json" give an
  // empty string.
  if (!file_name.ends_with(series_extension))
    return "";
  std::string node =
      file_name.substr(0, file_name.size() - series_extension.size());
  return nodes.contains(node) ? node : "";
}

ResultsEntry read_entry(const std::string &folder, const fs::path &entry,
                        const std::unordered_set<std::string> &nodes) {
  ResultsEntry read;
  const std::string file_name = entry.filename().string();
  read.path = (fs::path(folder) / file_name).string();
  read.node = node_named(file_name, nodes);
  // The name is judged before the file is opened, so a file named after no listed node is never
  // read.
  if (read.node.empty()) {
    read.distrust = Distrust::not_a_node;
    return read;
  }
  OwnFile file = read_own_file(entry, largest_series_file);
  read.modified = file.modified;
  if (file.distrust) {
    read.distrust = file.distrust;
    read.detail = std::move(file.detail);
    return read;
  }
  try {
    read.series = parse_series_file(file.text, read.path);
  } catch (const InputError &not_a_series) {
    read.distrust = Distrust::not_a_series;
    // Without the file's name, which the plan gives before it.
    const std::string message = not_a_series.what();
    // For "res/n1.json: bad value" the detail kept is "bad value"; a message that starts otherwise
    // is kept whole.
    const std::string named = read.path + ": ";
    read.detail =
        message.starts_with(named) ? message.substr(named.size()) : message;
  }
  return read;
}

} // namespace

std::vector<ResultsEntry>
read_cluster_results(const std::string &folder,
                     const std::unordered_set<std::string> &nodes) {
  const FolderEntries entries = list_folder(folder, folder);
  std::vector<ResultsEntry> read;
  for (const fs::path &entry : entries.others)
    read.push_back(read_entry(folder, entry, nodes));
  // Folders are reported without being opened, their node left empty even for one called n1.json.
  for (const fs::path &entry : entries.folders) {
    ResultsEntry named;
    named.path = (fs::path(folder) / entry.filename()).string();
    named.distrust = Distrust::folder;
    read.push_back(std::move(named));
  }
  // Merges the files and folders gathered above; names compare byte by byte, so "n10.json" comes
  // before "n2.json".
  std::sort(read.begin(), read.end(),
            [](const ResultsEntry &a, const ResultsEntry &b) {
              return a.path < b.path;
            });
  return read;
}

} // namespace complex32dynamic_stats
