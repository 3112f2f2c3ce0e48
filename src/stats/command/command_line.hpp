#pragma once

// The command line: the verbs of the table parsed, checked and run, in the
// tool's words where the option parser's would speak of itself.

#include <cstddef>

namespace complex32dynamic_stats {

// Parses the command line, runs the verb it names and returns the exit
// status.
int run_command_line(int argc, char **argv);

// The longest name run records for a machine, in bytes.
inline constexpr std::size_t longest_machine_name = 200;

} // namespace complex32dynamic_stats
