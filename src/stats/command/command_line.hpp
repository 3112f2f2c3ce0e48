#pragma once

// The command line: the verbs of the table parsed, checked and run, in the
// tool's words where the option parser's would speak of itself.

#include <CLI/CLI.hpp>

#include <cstddef>
#include <string>

namespace complex32dynamic_stats {

// Parses the command line, runs the verb it names and returns the exit
// status.
int run_command_line(int argc, char **argv);

// A whole number from low to high, in the tool's words when it is not one:
// "--runs: must be a whole number from 1 to 1000000, not 0". The help gives
// the range in the option's description.
CLI::Validator whole_number(unsigned low, unsigned high);

// The name run records for a machine: printable text of 1 to
// longest_machine_name bytes, for the reports that show it.
CLI::Validator machine_name();
inline constexpr std::size_t longest_machine_name = 200;

// A report format by its name, as an index into report_formats; any other
// name is refused with the list of them.
CLI::Validator format_choice();
// "text (the default), markdown, csv or json".
std::string format_help();

} // namespace complex32dynamic_stats
