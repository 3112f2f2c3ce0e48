#include "read/input_file.hpp"

#include "read/input_error.hpp"
#include "read_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace complex32dynamic_stats {

namespace fs = std::filesystem;

#ifdef _WIN32

// Windows has no FIFO in its folders.
std::string read_input_file(const fs::path &path, const std::string &name,
                            std::size_t largest) {
  std::error_code error;
  if (fs::exists(path, error) && !fs::is_regular_file(path, error))
    throw InputError(name, "not a regular file");
  std::optional<std::string> text =
      complex32dynamic_system::read_file(path, largest);
  if (!text)
    throw InputError(name, "cannot be read");
  return *std::move(text);
}

#else

std::string read_input_file(const fs::path &path, const std::string &name,
                            std::size_t largest) {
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
  std::optional<std::string> text =
      complex32dynamic_system::read_descriptor(descriptor, largest);
  const int error = errno;
  close(descriptor);
  if (!text)
    throw InputError(name,
                     std::string("cannot be read: ") + std::strerror(error));
  return *std::move(text);
}

#endif

FolderEntries list_folder(const fs::path &folder, const std::string &name) {
  FolderEntries entries;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (entry->path().filename().string().starts_with('.'))
      continue;
    std::error_code type_error;
    (entry->is_directory(type_error) ? entries.folders : entries.others)
        .push_back(entry->path());
  }
  if (error)
    throw InputError(name, "cannot be read: " + error.message());
  std::sort(entries.folders.begin(), entries.folders.end());
  std::sort(entries.others.begin(), entries.others.end());
  return entries;
}

} // namespace complex32dynamic_stats
