/*
 * Judges a path by the text of its last component alone, without asking the file system.
 */
#include "files/file_output_parts.hpp"

namespace complex32dynamic_stats {

bool names_a_folder_only(const std::filesystem::path &path) {
  const std::string name = path.filename().string();
  return name.empty() || name == "." || name == "..";
}

} // namespace complex32dynamic_stats
