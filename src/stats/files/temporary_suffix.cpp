/*
 * Builds ten random characters from 62 letters and digits, to make a file name.
 */
#include "files/file_output_parts.hpp"

#include <random>

namespace complex32dynamic_stats {

std::string temporary_suffix() {
  static constexpr char letters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::random_device device;
  // The size counts the closing null too: 63 - 2 gives 61, the last letter's index.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
  std::string suffix;
  for (int k = 0; k < 10; ++k)
    suffix += letters[pick(device)];
  return suffix;
}

} // namespace complex32dynamic_stats
