/*
 * Checks a file's type and size by its path, then has read_file read it, reporting a refusal as an
 * InputError.
 */
#include "read/input_file.hpp"

#include "errors/input_error.hpp"
#include "read_file.hpp"

#include <cstdint>
#include <optional>
#include <system_error>

namespace complex32dynamic_stats {

namespace fs = std::filesystem;

// Windows has no FIFO in its folders.
std::string read_input_file(const fs::path &path, const std::string &name,
                            std::size_t largest, const char *too_large) {
  std::error_code error;
  // A missing path passes this test, so that it is not reported as irregular.
  if (fs::exists(path, error) && !fs::is_regular_file(path, error))
    throw InputError(name, "not a regular file");
  const std::uintmax_t size = fs::file_size(path, error);
  // On failure file_size returns the largest uintmax_t, which would pass for a file too large,
  // hence the test of error.
  if (too_large != nullptr && !error && size > largest)
    throw InputError(name, too_large);
  std::optional<std::string> text =
      complex32dynamic_system::read_file(path, largest);
  if (!text)
    throw InputError(name, "cannot be read");
  return *std::move(text);
}

} // namespace complex32dynamic_stats
