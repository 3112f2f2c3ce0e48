#include "read/cluster_results.hpp"

namespace complex32dynamic_stats {

// A file's owner and links are not told here as POSIX tells them, so no
// file is vouched for: a plan drains nothing on Windows, and says why.
OwnFile read_own_file(const std::filesystem::path & /*path*/,
                      std::size_t /*largest*/) {
  OwnFile file;
  file.distrust = Distrust::unreadable;
  file.detail = "its owner cannot be told on Windows";
  return file;
}

} // namespace complex32dynamic_stats
