#include "executable_directory.hpp"

#include <system_error>

namespace complex32dynamic_system {

std::filesystem::path executable_directory() {
  std::error_code error;
  // Linux's name of the running program; elsewhere the folder stays empty.
  return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

} // namespace complex32dynamic_system
