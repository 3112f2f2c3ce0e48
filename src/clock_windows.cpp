/*
 * Turns the performance counter's ticks into seconds with a factor worked out once, at static
 * initialisation, so that a reading costs one query and one multiplication.
 */
#include "clock.hpp"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace complex32dynamic {

namespace {

double query_seconds_per_tick() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return 1.0 / static_cast<double>(frequency.QuadPart);
}

const double seconds_per_tick = query_seconds_per_tick();

} // namespace

double read_clock() {
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  return static_cast<double>(count.QuadPart) * seconds_per_tick;
}

} // namespace complex32dynamic
