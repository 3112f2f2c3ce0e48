#pragma once

// The folder that one run of the benchmark works in, made fresh for it
// under a name no other process can take.

#include <filesystem>

namespace complex32dynamic_stats {

// The system's temporary folder, else the spare one: a bare chroot has
// none, and the series file's folder is one that can be written.
std::filesystem::path temporary_folder(const std::filesystem::path &spare);

// Creates a new, empty folder in the temporary folder and gives its path;
// throws std::runtime_error if none can be created.
std::filesystem::path create_run_folder(const std::filesystem::path &spare);

} // namespace complex32dynamic_stats
