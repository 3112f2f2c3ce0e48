#pragma once

// What the platforms' halves of subprocess.cpp share: where a child's
// captured streams go, how a failed call is thrown, and the start of a
// program as the system's start wants it.

#include "start_process.hpp"
#include "subprocess.hpp"

#include <filesystem>
#include <string>

namespace test_support::subprocess_common {

std::filesystem::path output_path(const ChildSpec &spec);
std::filesystem::path error_path(const ChildSpec &spec);

// Throws std::system_error with the system's last error code.
[[noreturn]] void fail(const std::string &what);

// The program and its arguments as the start wants them.
complex32dynamic_system::ProcessStart process_start(const ChildSpec &spec);

// What the platform's programs' names end with.
extern const char *const executable_suffix;

} // namespace test_support::subprocess_common
