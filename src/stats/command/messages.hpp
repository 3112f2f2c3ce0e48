#pragma once

// What the tool says on its standard streams, and how it ends.

#include <string>

namespace complex32dynamic_stats {

inline constexpr const char *tool_name = "complex32dynamic-stats";

// Exit statuses.
inline constexpr int success = 0;
inline constexpr int run_failed = 1;
// A report or file that cannot be written shares the status of a failed
// run: the manual gives 1 for both.
inline constexpr int write_failed = 1;
inline constexpr int bad_input = 2;
// rank --check-peers found a machine slower than its peers.
inline constexpr int slower_than_peers = 3;
// rank ranked what it could read and left out some files of a folder.
inline constexpr int inputs_left_out = 4;
inline constexpr int interrupted = 130;

// One line on standard error after the tool's name, whatever a file or a
// run put in the message.
void print_error(const std::string &message);

// A line that goes on with the message above it, indented under it.
void print_continuation(const std::string &message);

// Writes a report to standard output; false if it could not be written.
bool write_report(const std::string &report);

} // namespace complex32dynamic_stats
