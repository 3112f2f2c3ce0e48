// history, in a build without SQLite (a portable or a Windows build): the
// verb says so rather than being unknown.

#include "command/verbs.hpp"
#include "errors/input_error.hpp"

namespace complex32dynamic_stats {

int history_verb(const Options &) {
  throw InputError("this build has no history: the portable and Windows "
                   "builds leave it out, and so does a build without SQLite "
                   "(Debian's libsqlite3-dev)");
}

} // namespace complex32dynamic_stats
