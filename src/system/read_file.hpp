#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace complex32dynamic_system {

// The contents of the file: all of it, or once more than largest bytes are
// read, what has been read, so that a caller can tell that it is too long.
// Nothing if it cannot be opened or read.
std::optional<std::string>
read_file(const std::filesystem::path &path,
          std::size_t largest = std::numeric_limits<std::size_t>::max());

#ifndef _WIN32
// The same from a descriptor open for reading, which stays open; errno says
// what went wrong when nothing comes back.
std::optional<std::string> read_descriptor(int descriptor, std::size_t largest);
#endif

} // namespace complex32dynamic_system
