#pragma once

// What the search for the benchmark asks of the platform: the program's
// file name, the separator of PATH's folders, and whether a file can run.

#include <filesystem>

namespace complex32dynamic_stats {

extern const char *const benchmark_file_name;
extern const char path_list_separator;

bool is_runnable(const std::filesystem::path &path);

} // namespace complex32dynamic_stats
