#include "read/cluster_results.hpp"

#include "read_file.hpp"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace complex32dynamic_stats {

OwnFile read_own_file(const std::filesystem::path &path, std::size_t largest) {
  OwnFile file;
  // O_NOFOLLOW: a link is refused as it is opened, so that what is checked
  // below is what is read; O_NONBLOCK: a FIFO opens at once and is then
  // refused as no regular file.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK |
                                                O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    const int error = errno;
    file.distrust = error == ELOOP ? Distrust::link : Distrust::unreadable;
    if (error != ELOOP)
      file.detail = std::strerror(error);
    return file;
  }
  struct stat status;
  if (fstat(descriptor, &status) != 0) {
    file.distrust = Distrust::unreadable;
    file.detail = std::strerror(errno);
  } else if (!S_ISREG(status.st_mode)) {
    file.distrust = Distrust::not_a_file;
  } else if (status.st_uid != geteuid()) {
    file.distrust = Distrust::other_owner;
    file.detail = "user " + std::to_string(status.st_uid) + ", not " +
                  std::to_string(geteuid());
  } else if (static_cast<std::uintmax_t>(status.st_size) > largest) {
    file.distrust = Distrust::not_a_series;
    file.detail = "not a series file: larger than 64 MiB";
  }
  if (!file.distrust) {
    file.modified = status.st_mtime;
    std::optional<std::string> text =
        complex32dynamic_system::read_descriptor(descriptor, largest);
    if (text) {
      file.text = *std::move(text);
    } else {
      file.distrust = Distrust::unreadable;
      file.detail = std::strerror(errno);
    }
  }
  close(descriptor);
  return file;
}

} // namespace complex32dynamic_stats
