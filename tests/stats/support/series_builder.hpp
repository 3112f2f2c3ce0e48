#pragma once

// Series built in memory, as `run` records them, for the tests to read,
// write, show and compare.

#include "model/series.hpp"

#include <vector>

namespace test_support {

// A run whose three tests each took these seconds, with the rate ("It is")
// that the benchmark gives for them.
complex32dynamic_stats::RunFigures run_taking(double seconds);

// A series with every field of its context known, all its runs done: a
// program on a machine that says all about itself.
complex32dynamic_stats::Series
recorded_series(std::vector<complex32dynamic_stats::RunFigures> runs);

} // namespace test_support
