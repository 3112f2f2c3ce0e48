#include "files/file_output.hpp"

#include "../../shared_folder.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>
#include <iterator>
#include <random>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace complex32dynamic_stats {

namespace fs = std::filesystem;

#ifndef _WIN32
// The benchmark's rules for its result file in a shared folder hold for
// every file the tool writes.
using complex32dynamic::is_shared_folder;
using complex32dynamic::is_trusted_owner;
using complex32dynamic::most_links;
using complex32dynamic::read_link;
#endif

namespace {

// Ten random letters or digits: a name that another user cannot plant in
// advance. Creating it exclusively is what makes it safe; being hard to
// guess keeps a neighbour from making every try fail.
std::string random_suffix() {
  static constexpr char letters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::random_device device;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
  std::string suffix;
  for (int k = 0; k < 10; ++k)
    suffix += letters[pick(device)];
  return suffix;
}

bool names_a_folder_only(const fs::path &path) {
  const std::string name = path.filename().string();
  return name.empty() || name == "." || name == "..";
}

constexpr int tries_for_a_free_name = 100;

#ifdef _WIN32

std::string reason_of(DWORD error) {
  return std::system_category().message(static_cast<int>(error));
}

// A new file under a fresh name beside the path, open for writing.
HANDLE create_temporary(const fs::path &path, fs::path &temporary) {
  for (int attempt = 0; attempt < tries_for_a_free_name; ++attempt) {
    temporary = path;
    temporary += ".tmp" + random_suffix();
    const HANDLE file =
        CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
      return file;
    const DWORD error = GetLastError();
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
    const DWORD size = static_cast<DWORD>(
        std::min<std::size_t>(text.size() - done, std::size_t{1} << 30));
    written = WriteFile(file, text.data() + done, size, &chunk, nullptr) != 0;
    done += chunk;
  }
  written = written && FlushFileBuffers(file) != 0;
  DWORD error = GetLastError();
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

#else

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

class Descriptor {
public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ >= 0)
      close(descriptor_);
  }
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;
  int get() const { return descriptor_; }
  void reset(int descriptor) {
    if (descriptor_ >= 0)
      close(descriptor_);
    descriptor_ = descriptor;
  }
  int release() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return descriptor;
  }

private:
  int descriptor_;
};

std::string reason_of(int error) { return std::strerror(error); }

fs::path folder_of(const fs::path &path) {
  const fs::path folder = path.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// A folder on the way, opened only to look up the next name in it: it need
// be searchable only, where the system can say so.
#ifdef O_PATH
constexpr int passage_flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#elif defined(O_SEARCH)
constexpr int passage_flags = O_SEARCH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int passage_flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// The names of a path, without the empty ones and ".".
std::deque<std::string> names_in(const std::string &path) {
  std::deque<std::string> names;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos)
      end = path.size();
    std::string name = path.substr(start, end - start);
    if (!name.empty() && name != ".")
      names.push_back(std::move(name));
    start = end + 1;
  }
  return names;
}

// The root for an absolute path, the working folder for a relative one.
int open_start(const std::string &path) {
  return open(!path.empty() && path.front() == '/' ? "/" : ".", passage_flags);
}

// The folder, open for creating names in it and for flushing them to the
// disk; a folder that may be written but not listed is opened for the names
// only. Its path is walked one name at a time and its links followed here,
// so that a link of another user in a shared folder is refused wherever on
// the path it lies, not only at the file's own name.
int open_folder(const fs::path &path) {
  const std::string folder = folder_of(path).string();
  Descriptor current(open_start(folder));
  if (current.get() < 0)
    throw OutputError(path, reason_of(errno));
  std::deque<std::string> names = names_in(folder);
  int links = 0;
  while (!names.empty()) {
    const std::string name = std::move(names.front());
    names.pop_front();
    const int next =
        openat(current.get(), name.c_str(), passage_flags | O_NOFOLLOW);
    if (next >= 0) {
      current.reset(next);
      continue;
    }
    // Under the name lies a link, or the error stands.
    const int error = errno;
    struct stat link;
    if (fstatat(current.get(), name.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISLNK(link.st_mode))
      throw OutputError(path, reason_of(error));
    struct stat folder_status;
    if (fstat(current.get(), &folder_status) != 0)
      throw OutputError(path, reason_of(errno));
    if (is_shared_folder(folder_status) &&
        !is_trusted_owner(link.st_uid, folder_status))
      throw OutputError(path, "link of another user in a shared folder");
    const std::string target = read_link(current.get(), name);
    if (target.empty())
      throw OutputError(path, reason_of(errno));
    if (++links > most_links)
      throw OutputError(path, reason_of(ELOOP));
    // The target's names come next, from the root if it is absolute and
    // from the link's folder if not.
    std::deque<std::string> target_names = names_in(target);
    names.insert(names.begin(), std::make_move_iterator(target_names.begin()),
                 std::make_move_iterator(target_names.end()));
    if (target.front() == '/') {
      current.reset(open_start(target));
      if (current.get() < 0)
        throw OutputError(path, reason_of(errno));
    }
  }
  const int descriptor = openat(
      current.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor >= 0)
    return descriptor;
#ifdef O_PATH
  if (errno == EACCES)
    return current.release();
#endif
  throw OutputError(path, reason_of(errno));
}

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
    temporary = path.filename().string() + ".tmp" + random_suffix();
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

#endif

} // namespace complex32dynamic_stats
