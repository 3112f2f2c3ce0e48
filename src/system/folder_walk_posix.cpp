/*
 * Walks a path with one descriptor for the folder reached and a queue of names still to open. A
 * name is first opened without following links; if a link lies there, its owner is checked, its
 * target read and the target's names put at the front of the queue. When the queue is empty, the
 * descriptor passes to the caller.
 */
#include "folder_walk.hpp"

#include "shared_folder.hpp"

#include <cerrno>
#include <deque>
#include <iterator>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace complex32dynamic_system {

using complex32dynamic::is_shared_folder;
using complex32dynamic::is_trusted_owner;
using complex32dynamic::most_links;
using complex32dynamic::read_link;

#ifdef O_PATH
const int passage_flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#elif defined(O_SEARCH)
const int passage_flags = O_SEARCH | O_DIRECTORY | O_CLOEXEC;
#else
const int passage_flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

namespace {

// The names of a path, without the empty ones and ".".
std::deque<std::string> names_in(const std::string &path) {
  // ".." stays a name like the others: "/a//./b/.." gives a, b and "..".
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

bool is_absolute(const std::string &path) {
  return !path.empty() && path.front() == '/';
}

WalkedFolder failure(int error) { return {-1, error, nullptr}; }

// Closes the descriptor it holds when it goes.
class Folder {
public:
  explicit Folder(int descriptor) : descriptor_(descriptor) {}
  ~Folder() {
    if (descriptor_ >= 0)
      close(descriptor_);
  }
  Folder(const Folder &) = delete;
  Folder &operator=(const Folder &) = delete;
  int get() const { return descriptor_; }
  void reset(int descriptor) {
    // The new descriptor is already open by now, so it could still be looked up relative to the
    // one closed here.
    if (descriptor_ >= 0)
      close(descriptor_);
    descriptor_ = descriptor;
  }
  int release() { return std::exchange(descriptor_, -1); }

private:
  int descriptor_;
};

} // namespace

WalkedFolder walk_to_folder(int start, const std::string &path, int &links) {
  // Reopening START as "." gives the walk a descriptor of its own to close.
  Folder current(is_absolute(path) ? open("/", passage_flags)
                                   : openat(start, ".", passage_flags));
  if (current.get() < 0)
    return failure(errno);
  std::deque<std::string> names = names_in(path);
  while (!names.empty()) {
    const std::string name = std::move(names.front());
    names.pop_front();
    // O_DIRECTORY makes a link fail here even with O_PATH, which with O_NOFOLLOW alone would open
    // the link itself.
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
      return failure(error);
    struct stat folder;
    // The rule depends on the folder holding the link too, and is applied before the target is
    // read, so a refused link is neither followed nor counted.
    if (fstat(current.get(), &folder) != 0)
      return failure(errno);
    if (is_shared_folder(folder) && !is_trusted_owner(link.st_uid, folder))
      return {-1, 0, "link of another user in a shared folder"};
    const std::string target = read_link(current.get(), name);
    if (target.empty())
      return failure(errno);
    // Without this limit, links that point at each other would keep the queue filled forever.
    if (++links > most_links)
      return failure(ELOOP);
    // The target's names come next, from the root if it is absolute and
    // from the link's folder if not.
    std::deque<std::string> target_names = names_in(target);
    // With c still queued, a link to x/y makes the queue x, y, c, so links inside the target meet
    // the same checks.
    names.insert(names.begin(), std::make_move_iterator(target_names.begin()),
                 std::make_move_iterator(target_names.end()));
    if (is_absolute(target)) {
      current.reset(open("/", passage_flags));
      if (current.get() < 0)
        return failure(errno);
    }
  }
  // release leaves -1 behind, so the destructor does not close the descriptor being returned.
  return {current.release(), 0, nullptr};
}

} // namespace complex32dynamic_system
