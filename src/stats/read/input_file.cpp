/*
 * Lists one folder, not what lies deeper, splitting its visible names into folders and everything
 * else, and turns a failed listing into an InputError.
 */
#include "read/input_file.hpp"

#include "errors/input_error.hpp"

#include <algorithm>
#include <string>
#include <system_error>

namespace complex32dynamic_stats {

namespace fs = std::filesystem;

FolderEntries list_folder(const fs::path &folder, const std::string &name) {
  FolderEntries entries;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (entry->path().filename().string().starts_with('.'))
      continue;
    // Listed whole, a folder of millions of names would hold the controller
    // up before anything could be said of it.
    if (entries.folders.size() + entries.others.size() == most_folder_entries)
      throw InputError(name, "holds more than " +
                                 std::to_string(most_folder_entries) +
                                 " names: a folder holds at most as many "
                                 "result files as a series holds runs");
    // An error code of its own keeps an entry whose type cannot be told, such as a link to itself,
    // from ending the loop: is_directory then gives false and the entry goes to others.
    std::error_code type_error;
    (entry->is_directory(type_error) ? entries.folders : entries.others)
        .push_back(entry->path());
  }
  // A failed open or step also ends the loop, so a listing cut short is refused here, not returned
  // as whole.
  if (error)
    throw InputError(name, "cannot be read: " + error.message());
  std::sort(entries.folders.begin(), entries.folders.end());
  std::sort(entries.others.begin(), entries.others.end());
  return entries;
}

} // namespace complex32dynamic_stats
