#include "clock.hpp"

#include <omp.h>

void start_clock() { read_clock(); }

double read_clock() { return omp_get_wtime(); }
