#pragma once

// The machines a ranking should hold, as a scheduler or an inventory lists
// them, so that one that sent no series is named rather than passed over.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

// Far beyond any cluster's nodes; a file of more is not a list of machines.
inline constexpr std::size_t most_expected_machines = 100000;

// The names of the file, one a line, in the order given, each once: white
// space around a name and blank lines are passed over. A name that run
// --name would refuse, more than most_expected_machines names, and a file
// that cannot be read throw an InputError naming the file by name (and the
// line).
std::vector<std::string>
read_expected_machines(const std::filesystem::path &path,
                       const std::string &name);

} // namespace complex32dynamic_stats
