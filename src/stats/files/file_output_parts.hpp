#pragma once

// What the POSIX and the Windows writers of the tool's files share: how a
// temporary name beside the file is made, and which names are a folder's.

#include <filesystem>
#include <string>

namespace complex32dynamic_stats {

// Names taken by others before the writer gives up on the folder.
inline constexpr int tries_for_a_free_name = 100;

// The part of a temporary file's name after ".tmp": ten random letters or
// digits, a name that another user cannot plant in advance. Creating it
// exclusively is what makes it safe; being hard to guess keeps a neighbour
// from making every try fail. Alone in its file, so that a build of the tool
// for the tests can choose the names instead.
std::string temporary_suffix();

// Whether the path ends in no file's name: "folder/", "." or "..".
bool names_a_folder_only(const std::filesystem::path &path);

} // namespace complex32dynamic_stats
