/*
 * Counts standard error as a terminal when isatty returns nonzero.
 */
#include "run/progress.hpp"

#include <unistd.h>

namespace complex32dynamic_stats {

bool standard_error_is_terminal() { return isatty(STDERR_FILENO) != 0; }

} // namespace complex32dynamic_stats
