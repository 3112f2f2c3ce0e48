#include "clock.hpp"

// The reading itself is each platform's: clock_posix.cpp or
// clock_windows.cpp.

namespace complex32dynamic {

void start_clock() { read_clock(); }

} // namespace complex32dynamic
