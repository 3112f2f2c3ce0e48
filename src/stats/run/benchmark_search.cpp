#include "run/benchmark_search.hpp"

#include "executable_directory.hpp"

#include <cstdlib>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace complex32dynamic_stats {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32

constexpr const char *benchmark_name = "complex32dynamic.exe";
constexpr char path_separator = ';';

bool is_runnable(const fs::path &path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

#else

constexpr const char *benchmark_name = "complex32dynamic";
constexpr char path_separator = ':';

bool is_runnable(const fs::path &path) {
  std::error_code error;
  return fs::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

#endif

} // namespace

fs::path find_benchmark() {
  const fs::path beside =
      complex32dynamic_system::executable_directory() / benchmark_name;
  if (is_runnable(beside))
    return beside;
  const char *search_path = std::getenv("PATH");
  std::string folders = search_path == nullptr ? "" : search_path;
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(path_separator, start);
    if (end == std::string::npos)
      end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    const fs::path candidate =
        (folder.empty() ? fs::path(".") : fs::path(folder)) / benchmark_name;
    if (is_runnable(candidate))
      return candidate;
    start = end + 1;
  }
  return {};
}

} // namespace complex32dynamic_stats
