#pragma once

// A cluster's results folder as a drain plan reads it: every node writes
// there, so a node that is broken or hostile may write anything, under any
// name. Each entry is read only as far as it must be to say whether it is
// a node's own series: its name, its kind, its owner and its contents.

#include "model/series.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace complex32dynamic_stats {

// Why an entry of the results takes no part in a plan. Reading finds the
// first kinds; the vouching (analyse/vouching.hpp) the others.
enum class Distrust {
  folder,
  // Not NODE.json for a node of the list: another name, another extension,
  // none.
  not_a_node,
  // A symbolic link, or a file of more than one name (a hard link).
  link,
  not_a_file,
  other_owner,
  unreadable,
  not_a_series,
  modified_before_since,
  no_date,
  dated_before_since,
  dated_after_now,
  // The series records another machine's name than its file's, or none.
  other_name,
  other_program,
};

struct ResultsEntry {
  // The folder and the entry's name, as the reports name it.
  std::string path;
  // The listed node the entry is named after (NODE.json), or empty.
  std::string node;
  // Nothing while the entry may be the node's series.
  std::optional<Distrust> distrust;
  // What the reader said, where it said more than the kind: the owner, the
  // parser's message.
  std::string detail;
  // The file's last change, in seconds since 1970-01-01T00:00:00Z.
  std::int64_t modified = 0;
  std::optional<Series> series;
};

// A regular file of one name, not reached through a link, owned by the
// user running the tool, as a descriptor opened on it found it: its
// contents up to one byte over the largest and its last change; else why
// not.
struct OwnFile {
  std::optional<Distrust> distrust;
  std::string detail;
  std::string text;
  std::int64_t modified = 0;
};
OwnFile read_own_file(const std::filesystem::path &path, std::size_t largest);

// Every entry of the folder but hidden ones (a series being written has a
// hidden name), in the order of the names: each one named NODE.json for a
// node given, that is the user's own regular file and a series file, with
// its series; each other with why not. A folder that cannot be listed, or
// that holds more than most_folder_entries names, throws an InputError
// naming it by name.
std::vector<ResultsEntry>
read_cluster_results(const std::string &folder,
                     const std::unordered_set<std::string> &nodes);

} // namespace complex32dynamic_stats
