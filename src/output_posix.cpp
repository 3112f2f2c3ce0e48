#include "output.hpp"

#include "folder_walk.hpp"
#include "output_parts.hpp"
#include "shared_folder.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace complex32dynamic {

namespace {

// A descriptor open for writing, or the reason there is none: the system's
// error or the program's own refusal.
struct OpenedFile {
  int descriptor = -1;
  int error = 0;
  const char *refusal = nullptr;
};

OpenedFile failure(int error) { return {-1, error, nullptr}; }
OpenedFile refusal(const char *reason) { return {-1, 0, reason}; }

// Why a file found or created under the name may not be written, or null.
const char *reason_to_refuse(const struct stat &file,
                             const struct stat &folder) {
  if (!is_trusted_owner(file.st_uid, folder))
    return "file of another user in a shared folder";
  // A second name may be another user's hard link to a file of the user.
  if (S_ISREG(file.st_mode) && file.st_nlink > 1)
    return "file with another name in a shared folder";
  return nullptr;
}

// The descriptor, if the rules allow writing the file it opened; closed if
// not.
OpenedFile checked_file(int descriptor, const struct stat &folder) {
  struct stat file;
  if (fstat(descriptor, &file) != 0) {
    const int error = errno;
    close(descriptor);
    return failure(error);
  }
  const char *reason = reason_to_refuse(file, folder);
  if (reason == nullptr)
    return {descriptor, 0, nullptr};
  close(descriptor);
  return refusal(reason);
}

// O_NONBLOCK, so that a FIFO without a reader fails at once instead of
// waiting for one; no O_TRUNC, so that nothing is cut before it is checked.
constexpr int open_flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC;

// The folder at the path, from START if it is relative, reached one name
// at a time under the shared folders' rules; the links met count against
// LINKS.
OpenedFile open_folder(int start, const std::string &folder, int &links) {
  const complex32dynamic_system::WalkedFolder walked =
      complex32dynamic_system::walk_to_folder(start, folder, links);
  if (walked.refusal != nullptr)
    return refusal(walked.refusal);
  if (walked.descriptor < 0)
    return failure(walked.error);
  return {walked.descriptor, 0, nullptr};
}

std::string folder_of(const std::string &file_name) {
  const std::size_t slash = file_name.rfind('/');
  if (slash == std::string::npos)
    return ".";
  if (slash == 0)
    return "/";
  return file_name.substr(0, slash);
}

std::string name_in_folder(const std::string &file_name) {
  const std::size_t slash = file_name.rfind('/');
  return slash == std::string::npos ? file_name : file_name.substr(slash + 1);
}

// Opens the name in the folder, following links one at a time, so that the
// shared-folder rules hold at every link of a chain, at every name of the
// folders its targets lie in, and for the file at its end. Takes the
// folder's descriptor, and closes it.
OpenedFile open_through_links(int folder_descriptor, std::string name,
                              int &links) {
  // A name that changes between link and file from one look to the next is
  // looked at again; a few rounds settle it, or another user keeps
  // swapping it.
  int swaps = 0;
  for (;;) {
    struct stat folder;
    if (fstat(folder_descriptor, &folder) != 0) {
      const int error = errno;
      close(folder_descriptor);
      return failure(error);
    }
    const bool shared = is_shared_folder(folder);
    const int descriptor =
        openat(folder_descriptor, name.c_str(), open_flags | O_NOFOLLOW, 0666);
    if (descriptor >= 0) {
      close(folder_descriptor);
      if (!shared)
        return {descriptor, 0, nullptr};
      return checked_file(descriptor, folder);
    }
    // Under the name lies a link, or lay one when it was opened (Linux says
    // ELOOP, or EACCES when O_CREAT is given too); or the error stands.
    const int error = errno;
    struct stat link;
    const bool is_link = fstatat(folder_descriptor, name.c_str(), &link,
                                 AT_SYMLINK_NOFOLLOW) == 0 &&
                         S_ISLNK(link.st_mode);
    if (is_link && shared && !is_trusted_owner(link.st_uid, folder)) {
      close(folder_descriptor);
      return refusal("link of another user in a shared folder");
    }
    std::string target;
    int link_error = 0;
    if (is_link) {
      target = read_link(folder_descriptor, name);
      link_error = errno;
    }
    if (is_link && !target.empty() && ++links <= most_links) {
      // The target's folder, from the link's if the target is relative;
      // the next round looks at the target's own name there.
      const OpenedFile target_folder =
          open_folder(folder_descriptor, folder_of(target), links);
      close(folder_descriptor);
      if (target_folder.descriptor < 0)
        return target_folder;
      folder_descriptor = target_folder.descriptor;
      name = name_in_folder(target);
      continue;
    }
    // A link swapped for a file since the look: EINVAL from readlink.
    const bool swapped =
        (!is_link && error == ELOOP) || (is_link && link_error == EINVAL);
    if (swapped && ++swaps < 8)
      continue;
    close(folder_descriptor);
    if (!is_link)
      return failure(error);
    return failure(links > most_links ? ELOOP : link_error);
  }
}

OpenedFile open_file(const char *file_name) {
  int links = 0;
  const OpenedFile folder = open_folder(AT_FDCWD, folder_of(file_name), links);
  if (folder.descriptor < 0)
    return folder;
  OpenedFile opened =
      open_through_links(folder.descriptor, name_in_folder(file_name), links);
  if (opened.descriptor < 0)
    return opened;

  // Writes wait again, as a full pipe's should; only what is a regular
  // file has contents to cut.
  struct stat file;
  const int status_flags = fcntl(opened.descriptor, F_GETFL);
  if (status_flags == -1 ||
      fcntl(opened.descriptor, F_SETFL, status_flags & ~O_NONBLOCK) == -1 ||
      fstat(opened.descriptor, &file) != 0 ||
      (S_ISREG(file.st_mode) && ftruncate(opened.descriptor, 0) != 0)) {
    const int error = errno;
    close(opened.descriptor);
    return failure(error);
  }
  return opened;
}

} // namespace

void ignore_write_signals() {
  // A console that went away shows up as a failed write, which is ignored.
  std::signal(SIGPIPE, SIG_IGN);
  // A file-size limit, likewise, shows up as a write that fails with EFBIG:
  // the result file is reported lost, and the run goes on.
  std::signal(SIGXFSZ, SIG_IGN);
}

Output create_file_output(const char *file_name) {
  const OpenedFile opened = open_file(file_name);
  if (opened.refusal != nullptr)
    return {nullptr, file_name,
            report_file_error("create", file_name, opened.refusal)};
  if (opened.descriptor < 0)
    return {
        nullptr, file_name,
        report_file_error("create", file_name, std::strerror(opened.error))};
  std::FILE *stream = fdopen(opened.descriptor, "w");
  if (stream == nullptr) {
    const int error = errno;
    close(opened.descriptor);
    return {nullptr, file_name,
            report_file_error("create", file_name, std::strerror(error))};
  }
  return {stream, file_name, {}};
}

} // namespace complex32dynamic
