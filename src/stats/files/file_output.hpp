#pragma once

// The files the tool writes: a series file, a picture. Each is written
// whole under a fresh temporary name beside it and then renamed over it, so
// that its name never holds a partial file and no name another user planted
// is written through.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace complex32dynamic_stats {

// A file that cannot be written; the message names the file as the user
// gave it and the system's reason.
class OutputError : public std::runtime_error {
public:
  OutputError(const std::filesystem::path &file, const std::string &reason)
      : std::runtime_error("cannot write " + file.string() + ": " + reason) {}
};

// Throws OutputError if the file could not be written now: its folder is
// missing or not writable, or the name is a folder's. Checked before work
// that would be lost.
void check_output_file(const std::filesystem::path &path);

// Writes the text to a new temporary file in the path's folder, flushes it
// to the disk and renames it over the path; the temporary file is removed
// on failure and when a signal ends the tool. On POSIX systems, in a shared
// folder (sticky and world-writable, such as /tmp) a name that a link or
// file of another user holds is refused. Throws OutputError.
void write_file_whole(const std::filesystem::path &path, std::string_view text);

} // namespace complex32dynamic_stats
