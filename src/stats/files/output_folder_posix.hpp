#pragma once

// The folder of a file the tool writes, on POSIX systems: reached one name
// at a time, and held open while the file is made in it.

#include <filesystem>
#include <string>

namespace complex32dynamic_stats {

// An open descriptor, closed with its owner.
class Descriptor {
public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  ~Descriptor();
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;
  int get() const { return descriptor_; }
  void reset(int descriptor);
  int release() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return descriptor;
  }

private:
  int descriptor_;
};

// The system's reason for errno's value, for OutputError.
std::string reason_of(int error);

// The folder of the path, open for creating names in it and for flushing
// them to the disk; a folder that may be written but not listed is opened
// for the names only. Its path is walked one name at a time and its links
// followed by the tool, so that a link of another user in a shared folder
// is refused wherever on the path it lies, not only at the file's own name.
// Throws OutputError.
int open_folder(const std::filesystem::path &path);

} // namespace complex32dynamic_stats
