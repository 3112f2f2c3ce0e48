#pragma once

#include <filesystem>

namespace complex32dynamic_system {

// The folder of the running program, as the system tells it; empty where it
// does not.
std::filesystem::path executable_directory();

} // namespace complex32dynamic_system
