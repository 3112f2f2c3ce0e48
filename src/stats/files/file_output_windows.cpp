/*
 * Replaces an output file in one step: the text goes to a temporary file beside it, is flushed to
 * the disk, and is then moved over the path, so a failed write leaves the old file as it was. The
 * check makes and deletes such a temporary, which tries the folder without touching the file
 * itself. Both refuse a folder's name first and report failure by OutputError.
 */
#include "files/file_output.hpp"
#include "files/file_output_parts.hpp"

#include <algorithm>
#include <system_error>

#include <windows.h>

namespace complex32dynamic_stats {

namespace fs = std::filesystem;

namespace {

std::string reason_of(DWORD error) {
  return std::system_category().message(static_cast<int>(error));
}

// A new file under a fresh name beside the path, open for writing.
HANDLE create_temporary(const fs::path &path, fs::path &temporary) {
  for (int attempt = 0; attempt < tries_for_a_free_name; ++attempt) {
    temporary = path;
    temporary += ".tmp" + temporary_suffix();
    const HANDLE file =
        CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
      return file;
    const DWORD error = GetLastError();
    // Only a taken name leads to another try; other errors throw at once.
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
      throw OutputError(path, reason_of(error));
  }
  throw OutputError(path, "no free temporary name beside it");
}

void check_name(const fs::path &path) {
  std::error_code ignored;
  if (names_a_folder_only(path) || fs::is_directory(path, ignored))
    throw OutputError(path, "Is a directory");
}

} // namespace

void check_output_file(const fs::path &path) {
  check_name(path);
  fs::path temporary;
  CloseHandle(create_temporary(path, temporary));
  DeleteFileW(temporary.c_str());
}

void write_file_whole(const fs::path &path, std::string_view text) {
  check_name(path);
  fs::path temporary;
  const HANDLE file = create_temporary(path, temporary);
  bool written = true;
  for (std::size_t done = 0; written && done < text.size();) {
    DWORD chunk = 0;
    // WriteFile takes a 32-bit size, so the text goes in pieces of at most 1 GiB: 2.5 GiB needs at
    // least three writes.
    const DWORD size = static_cast<DWORD>(
        std::min<std::size_t>(text.size() - done, std::size_t{1} << 30));
    written = WriteFile(file, text.data() + done, size, &chunk, nullptr) != 0;
    done += chunk;
  }
  written = written && FlushFileBuffers(file) != 0;
  // Read before CloseHandle, which may replace the thread's last error.
  DWORD error = GetLastError();
  // The handle shares nothing, so it must be closed before the file can be moved or deleted.
  CloseHandle(file);
  if (written &&
      MoveFileExW(temporary.c_str(), path.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
    return;
  if (written)
    error = GetLastError();
  DeleteFileW(temporary.c_str());
  throw OutputError(path, reason_of(error));
}

} // namespace complex32dynamic_stats
