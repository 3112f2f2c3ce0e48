/*
 * Reads through a POSIX descriptor, with read_file opening and closing it around read_descriptor's
 * loop.
 */
#include "read_file.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace complex32dynamic_system {

namespace {

constexpr std::size_t chunk_size = 65536;

} // namespace

std::optional<std::string> read_descriptor(int descriptor,
                                           std::size_t largest) {
  std::string text;
  char buffer[chunk_size];
  // With largest at 100, a 200-byte file can come back whole in one chunk; its size above 100
  // marks it as too long.
  while (text.size() <= largest) {
    const ssize_t got = read(descriptor, buffer, sizeof buffer);
    if (got == 0)
      break;
    if (got < 0) {
      // A signal interrupted the read before any byte came, so it is tried again.
      if (errno == EINTR)
        continue;
      return std::nullopt;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

std::optional<std::string> read_file(const std::filesystem::path &path,
                                     std::size_t largest) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0)
    return std::nullopt;
  std::optional<std::string> text = read_descriptor(descriptor, largest);
  // Kept across close, which may overwrite it.
  const int error = errno;
  close(descriptor);
  errno = error;
  return text;
}

} // namespace complex32dynamic_system
