// For a build of the tool whose temporary names a test chooses, so that
// what the test plants beside a file is what the tool meets: the suffix that
// COMPLEX32DYNAMIC_STATS_TEST_TEMPORARY_SUFFIX holds, then a numbered one,
// by turns. A write whose first try meets the planted name takes a numbered
// name at its second, and the next write meets the planted name again.

#include "files/file_output_parts.hpp"

#include <cstdlib>

namespace complex32dynamic_stats {

std::string temporary_suffix() {
  static unsigned tries = 0;
  const unsigned this_try = tries++;
  const char *chosen =
      std::getenv("COMPLEX32DYNAMIC_STATS_TEST_TEMPORARY_SUFFIX");
  if (chosen != nullptr && this_try % 2 == 0)
    return chosen;
  return "-try" + std::to_string(this_try);
}

} // namespace complex32dynamic_stats
