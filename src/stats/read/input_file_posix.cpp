/*
 * Reads a regular file through a single descriptor: type, size and bytes all come from what was
 * opened, even if the path is replaced meanwhile.
 */
#include "read/input_file.hpp"

#include "errors/input_error.hpp"
#include "read_file.hpp"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace complex32dynamic_stats {

std::string read_input_file(const std::filesystem::path &path,
                            const std::string &name, std::size_t largest,
                            const char *too_large) {
  // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer, and
  // is then refused; it changes nothing for a regular file.
  const int descriptor =
      open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0)
    throw InputError(name,
                     std::string("cannot be read: ") + std::strerror(errno));
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    throw InputError(name, "not a regular file");
  }
  // Without too_large a longer file is not refused here but read in part, for the caller to judge:
  // inspect_input passes 64 to see just the start of a file.
  if (too_large != nullptr &&
      static_cast<std::uintmax_t>(status.st_size) > largest) {
    close(descriptor);
    throw InputError(name, too_large);
  }
  std::optional<std::string> text =
      complex32dynamic_system::read_descriptor(descriptor, largest);
  // The close below may change errno, so the read's error is kept first for the message.
  const int error = errno;
  close(descriptor);
  if (!text)
    throw InputError(name,
                     std::string("cannot be read: ") + std::strerror(error));
  return *std::move(text);
}

} // namespace complex32dynamic_stats
