#pragma once

// The rules for a name in a shared folder (sticky and world-writable, such
// as /tmp), which the benchmark applies to its result file and
// complex32dynamic-stats to every file it writes: those of the kernel's
// protected_symlinks and protected_regular, applied by the programs
// themselves for kernels where they are off. Header only, so that the
// benchmark stays a program of its own. Only the POSIX files include it.

#include <cerrno>
#include <cstddef>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace complex32dynamic {

// Where every user may create files, but only remove or rename their own.
inline bool is_shared_folder(const struct stat &folder) {
  return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
}

// Whom the rules trust in a shared folder: the user and the folder's owner.
inline bool is_trusted_owner(uid_t owner, const struct stat &folder) {
  return owner == geteuid() || owner == folder.st_uid;
}

// As many links as the kernel follows in one name.
inline constexpr int most_links = 40;

// What the link in the folder says, or an empty text with errno set.
inline std::string read_link(int folder, const std::string &name) {
  std::string target(4096, '\0');
  const ssize_t size =
      readlinkat(folder, name.c_str(), target.data(), target.size());
  if (size < 0)
    return {};
  if (static_cast<std::size_t>(size) == target.size()) {
    errno = ENAMETOOLONG;
    return {};
  }
  target.resize(static_cast<std::size_t>(size));
  if (target.empty())
    errno = ENOENT;
  return target;
}

} // namespace complex32dynamic
