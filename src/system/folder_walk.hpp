#pragma once

// A folder reached one name at a time, its links followed by the program
// rather than by the system, so that the rules for a name in a shared
// folder hold at every link of every name on the way: the benchmark for
// its result file and complex32dynamic-stats for every file it writes.
// POSIX only.

#include <string>

namespace complex32dynamic_system {

// A folder open for looking up names in it (O_PATH where there is one: it
// need only be searchable), which the caller closes; or why there is none:
// the system's error, or the refusal of a link of another user in a shared
// folder.
struct WalkedFolder {
  int descriptor = -1;
  int error = 0;
  const char *refusal = nullptr;
};

// The open flags of a folder on the way.
extern const int passage_flags;

// Opens the folder at PATH: from the root if it is absolute, else from the
// folder START (AT_FDCWD for the working folder), which stays open. Each
// link met counts against LINKS, shared with the caller's own following of
// the last name; past most_links the walk fails with ELOOP.
WalkedFolder walk_to_folder(int start, const std::string &path, int &links);

} // namespace complex32dynamic_system
