/*
 * Builds a name from process id, tick count and counter, and lets the creation itself tell whether
 * it is free, so no gap opens between check and use.
 */
#include "run/run_folder.hpp"

#include <stdexcept>
#include <string>

#include <windows.h>

namespace complex32dynamic_stats {

namespace fs = std::filesystem;

fs::path create_run_folder(const fs::path &spare) {
  const fs::path base = temporary_folder(spare);
  // Kept across calls, so two folders made within one clock tick still get different names.
  static unsigned counter = 0;
  for (;;) {
    const fs::path folder = base / ("complex32dynamic-stats-" +
                                    std::to_string(GetCurrentProcessId()) +
                                    "-" + std::to_string(GetTickCount64()) +
                                    "-" + std::to_string(counter++));
    // Fails if the folder exists: then another name is tried.
    if (CreateDirectoryW(folder.c_str(), nullptr))
      return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS)
      throw std::runtime_error("cannot create a temporary folder in " +
                               base.string());
  }
}

} // namespace complex32dynamic_stats
