#pragma once

// Reads the files the tool is given, or that a run leaves: never waiting on
// one, such as a FIFO that nothing writes.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

// The contents of the file, up to one byte over the largest, so that a
// parser can tell that it is too long. Anything but a regular file, and a
// file that cannot be read, throws an InputError naming the file by name;
// so does a file larger than the largest, with the message too_large if
// there is one, before a byte is read.
std::string read_input_file(const std::filesystem::path &path,
                            const std::string &name, std::size_t largest,
                            const char *too_large = nullptr);

// The most names (hidden ones aside) a folder named as an input may hold:
// as many as a series has runs at most (most_runs), one result file a run.
inline constexpr std::size_t most_folder_entries = 100000;

// What a folder holds, hidden names (those starting with a dot) aside, each
// kind in the order of the names. A folder that cannot be listed, or that
// holds more than most_folder_entries names, throws an InputError naming it
// by name.
struct FolderEntries {
  std::vector<std::filesystem::path> folders;
  std::vector<std::filesystem::path> others;
};
FolderEntries list_folder(const std::filesystem::path &folder,
                          const std::string &name);

} // namespace complex32dynamic_stats
