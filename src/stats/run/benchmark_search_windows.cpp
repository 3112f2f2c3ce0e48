#include "run/benchmark_search_platform.hpp"

#include <system_error>

namespace complex32dynamic_stats {

const char *const benchmark_file_name = "complex32dynamic.exe";
const char path_list_separator = ';';

// Windows keeps no permission to run a file: one of the name will do.
bool is_runnable(const std::filesystem::path &path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

} // namespace complex32dynamic_stats
