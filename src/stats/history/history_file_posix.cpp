#include "history/history_file.hpp"

#include "errors/input_error.hpp"

#include "folder_walk.hpp"
#include "shared_folder.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace complex32dynamic_stats {

namespace fs = std::filesystem;

using complex32dynamic::is_shared_folder;
using complex32dynamic::is_trusted_owner;

namespace {

// What SQLite writes beside a database, named after it: its write-ahead
// log, the log's index in shared memory and the journal it keeps while it
// turns to the log.
constexpr const char *names_beside[] = {"-wal", "-shm", "-journal"};

// A folder's descriptor, closed with its owner.
class Folder {
public:
  explicit Folder(int descriptor) : descriptor_(descriptor) {}
  ~Folder() { close(descriptor_); }
  Folder(const Folder &) = delete;
  Folder &operator=(const Folder &) = delete;
  int get() const { return descriptor_; }

private:
  int descriptor_;
};

std::string reason_of(int error) { return std::strerror(error); }

FileIdentity identity(const struct stat &file) {
  return {static_cast<std::uint64_t>(file.st_dev),
          static_cast<std::uint64_t>(file.st_ino)};
}

// Why what lies under a name may not be the history or written beside it,
// or null: the rules of the shared folders first, then those of a file
// written in place.
const char *refusal_of(const struct stat &file, const struct stat &folder) {
  const bool shared = is_shared_folder(folder);
  if (shared && !is_trusted_owner(file.st_uid, folder))
    return S_ISLNK(file.st_mode) ? "link of another user in a shared folder"
                                 : "file of another user in a shared folder";
  if (S_ISLNK(file.st_mode))
    return "a symbolic link: a history is written in place, never through "
           "a link; name the file it leads to";
  if (S_ISDIR(file.st_mode))
    return "a folder, not a history file";
  if (!S_ISREG(file.st_mode))
    return "not a regular file";
  // A second name may be another user's hard link to a file of the user.
  if (shared && file.st_nlink > 1)
    return "file with another name in a shared folder";
  return nullptr;
}

// Refuses what lies under one of the names beside the history; nothing
// there is as it should be.
void check_beside(int folder, const struct stat &folder_status,
                  const std::string &path, const std::string &name) {
  struct stat file;
  if (fstatat(folder, name.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0) {
    const int error = errno;
    if (error == ENOENT)
      return;
    throw InputError(path,
                     name + " beside it cannot be read: " + reason_of(error));
  }
  if (const char *refusal = refusal_of(file, folder_status))
    throw InputError(path, name + " beside it: " + refusal);
}

} // namespace

FileIdentity check_history_file(const std::string &path, Missing missing) {
  const fs::path given(path);
  const std::string name = given.filename().string();
  if (name.empty() || name == "." || name == "..")
    throw InputError(path, "a folder, not a history file");
  const fs::path parent = given.parent_path();
  int links = 0;
  const complex32dynamic_system::WalkedFolder walked =
      complex32dynamic_system::walk_to_folder(
          AT_FDCWD, parent.empty() ? "." : parent.string(), links);
  if (walked.refusal != nullptr)
    throw InputError(path, walked.refusal);
  if (walked.descriptor < 0)
    throw InputError(path, "cannot be reached: " + reason_of(walked.error));
  const Folder folder(walked.descriptor);
  struct stat folder_status;
  if (fstat(folder.get(), &folder_status) != 0) {
    const int error = errno;
    throw InputError(path, "cannot be reached: " + reason_of(error));
  }
  for (const char *beside : names_beside)
    check_beside(folder.get(), folder_status, path, name + beside);

  // Twice at most: a file that another process makes between the look and
  // the creation is looked at as if it had been there.
  for (int look = 0; look < 2; ++look) {
    struct stat file;
    if (fstatat(folder.get(), name.c_str(), &file, AT_SYMLINK_NOFOLLOW) == 0) {
      if (const char *refusal = refusal_of(file, folder_status))
        throw InputError(path, refusal);
      return identity(file);
    }
    const int look_error = errno;
    if (look_error != ENOENT)
      throw InputError(path, "cannot be read: " + reason_of(look_error));
    if (missing == Missing::refuse)
      throw InputError(path, "no such file");
    // Never through a link, never a file that is there already.
    const int created =
        openat(folder.get(), name.c_str(),
               O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (created >= 0) {
      const int status = fstat(created, &file);
      const int error = errno;
      close(created);
      if (status != 0)
        throw InputError(path, "cannot be created: " + reason_of(error));
      return identity(file);
    }
    const int creation_error = errno;
    if (creation_error != EEXIST)
      throw InputError(path, "cannot be created: " + reason_of(creation_error));
  }
  throw InputError(path, "changed while it was looked at");
}

std::optional<FileIdentity> identity_of(const std::string &path) {
  struct stat file;
  if (lstat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode))
    return std::nullopt;
  return identity(file);
}

} // namespace complex32dynamic_stats
