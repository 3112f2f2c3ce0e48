/*
 * Reads a file through a binary stream, chunk by chunk, until its end or past the limit.
 */
#include "read_file.hpp"

#include <fstream>

namespace complex32dynamic_system {

namespace {

constexpr std::size_t chunk_size = 65536;

} // namespace

std::optional<std::string> read_file(const std::filesystem::path &path,
                                     std::size_t largest) {
  std::ifstream file(path, std::ios::binary);
  if (!file)
    return std::nullopt;
  std::string text;
  char buffer[chunk_size];
  while (text.size() <= largest &&
         (file.read(buffer, sizeof buffer) || file.gcount() > 0))
    text.append(buffer, static_cast<std::size_t>(file.gcount()));
  // Reaching the end sets only the eof and fail bits; bad marks a real read error, and the partial
  // text is dropped.
  if (file.bad())
    return std::nullopt;
  return text;
}

} // namespace complex32dynamic_system
