#pragma once

// The command line: the verbs of the table parsed, checked and run, in the
// tool's words where the option parser's would speak of itself.

namespace complex32dynamic_stats {

// Parses the command line, runs the verb it names and returns the exit
// status.
int run_command_line(int argc, char **argv);

} // namespace complex32dynamic_stats
