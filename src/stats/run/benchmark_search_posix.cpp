/*
 * Answers the benchmark search's questions about the platform for POSIX systems.
 */
#include "run/benchmark_search_platform.hpp"

#include <system_error>

#include <unistd.h>

namespace complex32dynamic_stats {

const char *const benchmark_file_name = "complex32dynamic";
const char path_list_separator = ':';

// The error code makes a failed lookup count as false instead of throwing. Directories can pass
// X_OK too, hence the file test.
bool is_runnable(const std::filesystem::path &path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) &&
         access(path.c_str(), X_OK) == 0;
}

} // namespace complex32dynamic_stats
