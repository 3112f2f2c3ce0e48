/*
 * Reads a file in chunks until it ends or the text outgrows the limit, through a stream on Windows
 * and a descriptor elsewhere.
 */
#include "read_file.hpp"

#ifdef _WIN32
#include <fstream>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace complex32dynamic_system {

namespace {

constexpr std::size_t chunk_size = 65536;

} // namespace

#ifdef _WIN32

std::optional<std::string> read_file(const std::filesystem::path &path,
                                     std::size_t largest) {
  std::ifstream file(path, std::ios::binary);
  if (!file)
    return std::nullopt;
  std::string text;
  char buffer[chunk_size];
  // A short last read sets the fail state but still delivers bytes, so gcount is checked too:
  // 70000 bytes come as 65536 and 4464.
  while (text.size() <= largest &&
         (file.read(buffer, sizeof buffer) || file.gcount() > 0))
    text.append(buffer, static_cast<std::size_t>(file.gcount()));
  if (file.bad())
    return std::nullopt;
  return text;
}

#else

std::optional<std::string> read_descriptor(int descriptor,
                                           std::size_t largest) {
  std::string text;
  char buffer[chunk_size];
  // The limit is tested between chunks, so the text can exceed it by up to one chunk; a file of
  // exactly largest bytes still gets the read that finds its end.
  while (text.size() <= largest) {
    const ssize_t got = read(descriptor, buffer, sizeof buffer);
    if (got == 0)
      break;
    if (got < 0) {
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
  // close may change errno, which must still tell the caller why the read failed.
  const int error = errno;
  close(descriptor);
  errno = error;
  return text;
}

#endif

} // namespace complex32dynamic_system
