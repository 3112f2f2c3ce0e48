#pragma once

#include <filesystem>

namespace complex32dynamic_stats {

// The complex32dynamic beside this tool, else the first one on PATH; empty
// if there is none.
std::filesystem::path find_benchmark();

} // namespace complex32dynamic_stats
