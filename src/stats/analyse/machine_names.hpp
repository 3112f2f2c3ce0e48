#pragma once

// The names machines go by in a ranking: the one each series records, made
// unique, and never one that two series claim.

#include "model/series.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

// A name that two series or more claim, by run's record or their hosts':
// each is named by its file instead, so that none takes it silently.
struct ContestedName {
  std::string name;
  // Indices into the ranking's machines.
  std::vector<std::size_t> machines;
};

// Each series' name for the ranking: the name run recorded for its machine,
// else its host name, else its file's or folder's name; a name that two
// series or more claim is none of theirs, and each is named by its file
// instead. A name recorded by one series alone is that series' own; names
// from files are given to files named NAME.json first, then to others; a
// name already given takes "#2", "#3"..., so that a file named after a
// machine cannot take the machine's name.
std::vector<std::string> machine_names(const std::vector<Series> &series);

// Whether the path names a file as run names a series file, NAME.json.
bool is_json_file(const std::string &path);

// The name of the file or folder a series was read from (its path's last
// part): a file without its extension, a folder whatever its path ends
// with.
std::string name_from_path(const std::string &path);

// The names recorded for two series or more, or for their hosts, in the
// order first met.
std::vector<ContestedName> contested_names(const std::vector<Series> &series);

} // namespace complex32dynamic_stats
