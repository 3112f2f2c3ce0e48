/*
 * Gets the running program's full path from the system and drops its last name.
 */
#include "executable_directory.hpp"

#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace complex32dynamic_system {

std::filesystem::path executable_directory() {
#ifdef _WIN32
  // The longest path Windows has.
  std::wstring path(32768, L'\0');
  // The call returns 0 on failure, which leaves an empty path.
  path.resize(GetModuleFileNameW(nullptr, path.data(),
                                 static_cast<DWORD>(path.size())));
  return std::filesystem::path(path).parent_path();
#else
  std::error_code error;
  // The error_code overload reports failure as an empty path instead of throwing.
  return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
#endif
}

} // namespace complex32dynamic_system
