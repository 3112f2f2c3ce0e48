#pragma once

// What the POSIX and the Windows ways of creating the result file share with
// the rest of the output.

#include <string>

namespace complex32dynamic {

// Says on standard error that the action (create, write) failed on the file,
// and why; returns the message, to be repeated at the end of the run.
std::string report_file_error(const char *action, const char *file_name,
                              const char *reason);

} // namespace complex32dynamic
