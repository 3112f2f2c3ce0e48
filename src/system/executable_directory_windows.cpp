/*
 * Asks Windows for the running program's path and keeps its folder.
 */
#include "executable_directory.hpp"

#include <string>

#include <windows.h>

namespace complex32dynamic_system {

std::filesystem::path executable_directory() {
  // The longest path Windows has.
  std::wstring path(32768, L'\0');
  // Cuts the buffer to the length written, which is 0 on failure.
  path.resize(GetModuleFileNameW(nullptr, path.data(),
                                 static_cast<DWORD>(path.size())));
  return std::filesystem::path(path).parent_path();
}

} // namespace complex32dynamic_system
