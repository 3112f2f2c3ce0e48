#pragma once

namespace complex32dynamic {

// The wall clock that times the workloads: seconds from a fixed origin, as a
// double. Only the difference of two readings means anything. It is the
// OpenMP runtime's clock, or on Windows the performance counter, since the
// runtime there reads a clock that steps by whole milliseconds.

// Takes the clock's first reading, which may pay for setting the clock up,
// so that no measured interval does.
void start_clock();

double read_clock();

} // namespace complex32dynamic
