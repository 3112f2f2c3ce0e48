#pragma once

// The history's file under the rules every file the tool writes obeys in a
// shared folder (sticky and world-writable, such as /tmp): its path walked
// one name at a time, a link of another user on the way refused, and at its
// name a link or a file of another user refused. A history is written in
// place, year after year, never renamed over as a series file is, so two
// rules of the benchmark's own result file, which it writes in place too,
// hold for it: no link at its name, whoever owns it, and in a shared folder
// no file with a second name. The same holds for the names SQLite writes
// beside it: NAME-wal, NAME-shm and NAME-journal.

#include <cstdint>
#include <optional>
#include <string>

namespace complex32dynamic_stats {

// A file as the system knows it, to tell whether two names lead to it.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity &) const = default;
};

enum class Missing { create, refuse };

// Checks the history at the path under those rules, creating it empty
// (mode 0644 before the umask, as a series file) if it is missing and
// asked to. Throws an InputError naming the path for a refusal, and for a
// file missing and not to be made.
FileIdentity check_history_file(const std::string &path, Missing missing);

// The file at the path, its last name not followed; nothing if there is
// none or it is no regular file.
std::optional<FileIdentity> identity_of(const std::string &path);

} // namespace complex32dynamic_stats
