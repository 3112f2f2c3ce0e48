/*
 * Looks up the temporary folder through an error code, so a failed lookup yields the spare, not an
 * exception.
 */
#include "run/run_folder.hpp"

#include <system_error>

namespace complex32dynamic_stats {

namespace fs = std::filesystem;

fs::path temporary_folder(const fs::path &spare) {
  std::error_code error;
  fs::path folder = fs::temp_directory_path(error);
  return error ? spare : folder;
}

} // namespace complex32dynamic_stats
