/*
 * Asks the C runtime whether standard error's descriptor is a terminal.
 */
#include "run/progress.hpp"

#include <cstdio>

#include <io.h>

namespace complex32dynamic_stats {

bool standard_error_is_terminal() { return _isatty(_fileno(stderr)) != 0; }

} // namespace complex32dynamic_stats
