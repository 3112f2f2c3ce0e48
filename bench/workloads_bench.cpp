// Each workload as the program calls it, against its floor: the same loop
// over a buffer that is already there and warm, plus the allocation and first
// touch of a fresh buffer of the same size alone. The three are timed in
// turn within every iteration, so that their ratio comes from one run.

#include "../src/workloads.hpp"
#include "fresh_buffer.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace complex32dynamic {

namespace {

using bench_clock = std::chrono::steady_clock;

double seconds_since(bench_clock::time_point start) {
  return std::chrono::duration<double>(bench_clock::now() - start).count();
}

template <class Element>
void workload_over_floor(benchmark::State &state, void (*workload)(),
                         void (*fill)(Element *)) {
  auto *warm_buffer = new Element[element_count];
  fill(warm_buffer);
  double workload_seconds = 0;
  double loop_seconds = 0;
  double fresh_buffer_seconds = 0;
  for (auto _ : state) {
    auto start = bench_clock::now();
    workload();
    const double call = seconds_since(start);
    start = bench_clock::now();
    fill(warm_buffer);
    loop_seconds += seconds_since(start);
    start = bench_clock::now();
    touch_fresh_buffer<Element>();
    fresh_buffer_seconds += seconds_since(start);
    workload_seconds += call;
    state.SetIterationTime(call);
  }
  delete[] warm_buffer;

  using benchmark::Counter;
  const auto calls = static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * element_count);
  state.counters["per_element"] =
      Counter(static_cast<double>(element_count),
              Counter::kIsIterationInvariantRate | Counter::kInvert);
  state.counters["loop_us"] = loop_seconds / calls * 1e6;
  state.counters["fresh_buffer_us"] = fresh_buffer_seconds / calls * 1e6;
  state.counters["over_floor"] =
      workload_seconds / (loop_seconds + fresh_buffer_seconds);
}

BENCHMARK_CAPTURE(workload_over_floor, integer, integer_simulation,
                  fill_integers)
    ->UseManualTime();
BENCHMARK_CAPTURE(workload_over_floor, float, float_simulation, fill_extended)
    ->UseManualTime();
BENCHMARK_CAPTURE(workload_over_floor, dna, dna_simulation, fill_letters)
    ->UseManualTime();

} // namespace

} // namespace complex32dynamic

int main(int argc, char **argv) {
  using namespace complex32dynamic;
  map_every_buffer_fresh();
  std::srand(1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
