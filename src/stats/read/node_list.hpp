#pragma once

// The nodes of a cluster as its scheduler lists them, each with its state,
// one "NAME STATE" a line as `sinfo --noheader --Node --format '%N %t'`
// prints them: the only names a drain plan may drain, and the nodes
// drained or down already.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

// Far beyond any cluster's nodes; a file of more is not a list of nodes.
inline constexpr std::size_t most_listed_nodes = 100000;
// The longest state sinfo writes, its sign included, with room to spare.
inline constexpr std::size_t longest_node_state = 32;

struct ListedNode {
  std::string name;
  // The state's word in lower case, without the sign sinfo may add to it
  // (down*, idle~, drain$): "idle", "drain", "down".
  std::string state;
};

// The lines of the file in their order, a line listed twice once: a node of
// two partitions is listed once for each. Blank lines and white space
// around the two words are passed over. A name that run --name would
// refuse, a state that is not letters and underscores before its sign, a
// line of other than two words, more than most_listed_nodes lines, and a
// file that cannot be read throw an InputError naming the file by name (and
// the line).
std::vector<ListedNode> read_node_list(const std::filesystem::path &path,
                                       const std::string &name);

} // namespace complex32dynamic_stats
