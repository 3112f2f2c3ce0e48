/*
 * Reads the wall clock through OpenMP's timer, already in seconds.
 */
#include "clock.hpp"

#include <omp.h>

namespace complex32dynamic {

double read_clock() { return omp_get_wtime(); }

} // namespace complex32dynamic
