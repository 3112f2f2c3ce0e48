// The clock that times the workloads: what one reading costs, and the
// smallest step between two readings.

#include "../src/clock.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>

namespace complex32dynamic {

namespace {

void reading(benchmark::State &state) {
  start_clock();
  for (auto _ : state)
    benchmark::DoNotOptimize(read_clock());
}
BENCHMARK(reading);

// Each iteration waits for the clock to move once; the counter keeps the
// smallest move seen.
void step(benchmark::State &state) {
  start_clock();
  double smallest = std::numeric_limits<double>::infinity();
  for (auto _ : state) {
    const double first = read_clock();
    double next = first;
    while (next == first)
      next = read_clock();
    smallest = std::min(smallest, next - first);
  }
  state.counters["smallest_step_ns"] = smallest * 1e9;
}
BENCHMARK(step);

} // namespace

} // namespace complex32dynamic

BENCHMARK_MAIN();
