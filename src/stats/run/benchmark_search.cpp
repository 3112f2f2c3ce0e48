/*
 * Looks for the benchmark in this tool's own folder, then in PATH's folders in order, and returns
 * the first runnable match.
 */
#include "run/benchmark_search.hpp"

#include "executable_directory.hpp"
#include "run/benchmark_search_platform.hpp"

#include <cstdlib>
#include <string>
#include <system_error>

namespace complex32dynamic_stats {

namespace fs = std::filesystem;

fs::path find_benchmark() {
  const fs::path beside =
      complex32dynamic_system::executable_directory() / benchmark_file_name;
  if (is_runnable(beside))
    return beside;
  const char *search_path = std::getenv("PATH");
  std::string folders = search_path == nullptr ? "" : search_path;
  std::size_t start = 0;
  // The "<=" keeps an empty last entry: "/a:" gives "/a" and then an empty folder.
  while (start <= folders.size()) {
    std::size_t end = folders.find(path_list_separator, start);
    if (end == std::string::npos)
      end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    // An empty entry stands for the current folder.
    const fs::path candidate =
        (folder.empty() ? fs::path(".") : fs::path(folder)) /
        benchmark_file_name;
    if (is_runnable(candidate))
      return candidate;
    start = end + 1;
  }
  return {};
}

} // namespace complex32dynamic_stats
