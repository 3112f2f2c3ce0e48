#include "files/output_folder_posix.hpp"

#include "files/file_output.hpp"

#include "shared_folder.hpp"

#include <cerrno>
#include <cstring>
#include <deque>
#include <iterator>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace complex32dynamic_stats {

namespace fs = std::filesystem;

// The benchmark's rules for its result file in a shared folder hold for
// every file the tool writes.
using complex32dynamic::is_shared_folder;
using complex32dynamic::is_trusted_owner;
using complex32dynamic::most_links;
using complex32dynamic::read_link;

Descriptor::~Descriptor() {
  if (descriptor_ >= 0)
    close(descriptor_);
}

void Descriptor::reset(int descriptor) {
  if (descriptor_ >= 0)
    close(descriptor_);
  descriptor_ = descriptor;
}

std::string reason_of(int error) { return std::strerror(error); }

namespace {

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

} // namespace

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

} // namespace complex32dynamic_stats
