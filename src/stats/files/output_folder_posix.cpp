/*
 * Walks to the folder of a path and then opens "." through the descriptor the walk gave, so the
 * folder opened is the one reached, with no second lookup of the path. The caller owns the
 * descriptor returned.
 */
#include "files/output_folder_posix.hpp"

#include "files/file_output.hpp"

#include "folder_walk.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace complex32dynamic_stats {

namespace fs = std::filesystem;

Descriptor::~Descriptor() {
  if (descriptor_ >= 0)
    close(descriptor_);
}

void Descriptor::reset(int descriptor) {
  if (descriptor_ >= 0)
    close(descriptor_);
  descriptor_ = descriptor;
}

std::string reason_of(int error) { return std::strerror(error); }

int open_folder(const fs::path &path) {
  const fs::path parent = path.parent_path();
  int links = 0;
  const complex32dynamic_system::WalkedFolder walked =
      complex32dynamic_system::walk_to_folder(
          AT_FDCWD, parent.empty() ? "." : parent.string(), links);
  if (walked.refusal != nullptr)
    throw OutputError(path, walked.refusal);
  if (walked.descriptor < 0)
    throw OutputError(path, reason_of(walked.error));
  // Owns the walk's descriptor, so that the return and the throw below close it.
  Descriptor passage(walked.descriptor);
  const int descriptor = openat(
      passage.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor >= 0)
    return descriptor;
#ifdef O_PATH
  // Without read permission the open gives EACCES; the walk's own descriptor is then handed over,
  // and release keeps the destructor from closing it.
  if (errno == EACCES)
    return passage.release();
#endif
  throw OutputError(path, reason_of(errno));
}

} // namespace complex32dynamic_stats
