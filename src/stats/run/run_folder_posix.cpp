/*
 * Picks a unique name and creates the folder in one step.
 */
#include "run/run_folder.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace complex32dynamic_stats {

namespace fs = std::filesystem;

fs::path create_run_folder(const fs::path &spare) {
  std::string name =
      (temporary_folder(spare) / "complex32dynamic-stats-XXXXXX").string();
  // mkdtemp overwrites the six X's in name's own buffer, so name holds the finished path
  // afterwards.
  if (mkdtemp(name.data()) == nullptr)
    throw std::runtime_error("cannot create a temporary folder: " +
                             std::string(std::strerror(errno)));
  return name;
}

} // namespace complex32dynamic_stats
