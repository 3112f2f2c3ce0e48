#include "files/file_output.hpp"
#include "files/file_output_parts.hpp"
#include "files/output_folder_posix.hpp"

#include "shared_folder.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace complex32dynamic_stats {

namespace fs = std::filesystem;

// The benchmark's rules for its result file in a shared folder hold for
// every file the tool writes.
using complex32dynamic::is_shared_folder;
using complex32dynamic::is_trusted_owner;

namespace {

// The temporary file being written, for a signal handler to remove: the
// folder's descriptor and the name in it, set before the name is created.
volatile std::sig_atomic_t pending_folder = -1;
char pending_name[512];

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void remove_pending_and_end(int signal) {
  if (pending_folder >= 0)
    unlinkat(pending_folder, pending_name, 0);
  std::signal(signal, SIG_DFL);
  // Delivered once the handler returns, since the signal is blocked here.
  raise(signal);
}

// While a temporary file exists, a signal that would end the tool removes
// it first. A signal the tool already handles leaves the file to be
// completed and renamed.
class TemporaryGuard {
public:
  explicit TemporaryGuard(int folder) : folder_(folder) {
    struct sigaction action {};
    action.sa_handler = remove_pending_and_end;
    sigemptyset(&action.sa_mask);
    for (int signal : ending_signals)
      sigaddset(&action.sa_mask, signal);
    for (std::size_t k = 0; k < std::size(ending_signals); ++k) {
      sigaction(ending_signals[k], nullptr, &earlier_[k]);
      if (earlier_[k].sa_handler == SIG_DFL)
        sigaction(ending_signals[k], &action, nullptr);
    }
  }
  ~TemporaryGuard() {
    clear();
    for (std::size_t k = 0; k < std::size(ending_signals); ++k)
      sigaction(ending_signals[k], &earlier_[k], nullptr);
  }
  TemporaryGuard(const TemporaryGuard &) = delete;
  TemporaryGuard &operator=(const TemporaryGuard &) = delete;

  // Names the file about to be created; false if the name is too long for
  // the handler's buffer.
  // It and clear() write the globals the handler reads: the guard's state,
  // though not its members.
  // NOLINTNEXTLINE(readability-make-member-function-const)
  bool set(const std::string &name) {
    if (name.size() >= sizeof pending_name)
      return false;
    pending_folder = -1;
    std::memcpy(pending_name, name.c_str(), name.size() + 1);
    pending_folder = folder_;
    return true;
  }
  // The name no longer holds the tool's temporary file.
  // NOLINTNEXTLINE(readability-convert-member-functions-to-static)
  void clear() { pending_folder = -1; }

private:
  int folder_;
  struct sigaction earlier_[std::size(ending_signals)];
};

// Refuses a name that is a folder's, and in a shared folder, a name that
// another user than the tool's and the folder owner's holds: the rules the
// benchmark applies to its result file. The file is renamed over, never
// written through, so a second name of a file is of no harm here.
void check_name(int folder, const fs::path &path) {
  if (names_a_folder_only(path))
    throw OutputError(path, reason_of(EISDIR));
  const std::string name = path.filename().string();
  struct stat file;
  if (fstatat(folder, name.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT)
      return;
    throw OutputError(path, reason_of(errno));
  }
  if (S_ISDIR(file.st_mode))
    throw OutputError(path, reason_of(EISDIR));
  struct stat folder_status;
  if (fstat(folder, &folder_status) != 0)
    throw OutputError(path, reason_of(errno));
  if (!is_shared_folder(folder_status) ||
      is_trusted_owner(file.st_uid, folder_status))
    return;
  throw OutputError(path, S_ISLNK(file.st_mode)
                              ? "link of another user in a shared folder"
                              : "file of another user in a shared folder");
}

// Creates a file under a fresh name in the folder: never through a link,
// never an existing file. The guard learns the name before it exists.
int create_temporary(int folder, const fs::path &path, TemporaryGuard &guard,
                     std::string &temporary) {
  for (int attempt = 0; attempt < tries_for_a_free_name; ++attempt) {
    temporary = path.filename().string() + ".tmp" + temporary_suffix();
    if (!guard.set(temporary))
      throw OutputError(path, reason_of(ENAMETOOLONG));
    const int descriptor =
        openat(folder, temporary.c_str(),
               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor >= 0)
      return descriptor;
    const int error = errno;
    guard.clear();
    if (error != EEXIST)
      throw OutputError(path, reason_of(error));
  }
  throw OutputError(path, "no free temporary name beside it");
}

bool write_all(int descriptor, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(descriptor, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

} // namespace

void check_output_file(const fs::path &path) {
  const Descriptor folder(open_folder(path));
  check_name(folder.get(), path);
  TemporaryGuard guard(folder.get());
  std::string temporary;
  close(create_temporary(folder.get(), path, guard, temporary));
  unlinkat(folder.get(), temporary.c_str(), 0);
}

void write_file_whole(const fs::path &path, std::string_view text) {
  const Descriptor folder(open_folder(path));
  check_name(folder.get(), path);
  TemporaryGuard guard(folder.get());
  std::string temporary;
  Descriptor file(create_temporary(folder.get(), path, guard, temporary));
  // The rename must not make the name point at data still in memory only.
  int error = 0;
  if (!write_all(file.get(), text) || fsync(file.get()) != 0)
    error = errno;
  if (close(file.release()) != 0 && error == 0)
    error = errno;
  if (error == 0 && renameat(folder.get(), temporary.c_str(), folder.get(),
                             path.filename().c_str()) == 0) {
    guard.clear();
    // The rename itself reaches the disk with the folder; a folder opened
    // for its names only cannot be flushed, nor can some file systems'.
    fsync(folder.get());
    return;
  }
  if (error == 0)
    error = errno;
  unlinkat(folder.get(), temporary.c_str(), 0);
  throw OutputError(path, reason_of(error));
}

} // namespace complex32dynamic_stats
