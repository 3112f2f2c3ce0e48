// How each workload's time divides: its fresh memory (allocation, first
// touch, release), its library remainders, its draws, and the rest of its
// loop (conversions, stores, the loop itself). Within every iteration the
// workload as the program calls it and each of the first three parts alone
// are timed in turn, so that the shares come from one run. The rest is what
// the workload took beyond the three parts.

#include "../src/workloads.hpp"
#include "fresh_buffer.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace complex32dynamic {

namespace {

using bench_clock = std::chrono::steady_clock;

template <class Part> double seconds_of(Part part) {
  const auto start = bench_clock::now();
  part();
  return std::chrono::duration<double>(bench_clock::now() - start).count();
}

// Draws taken before any timing and converted as the workloads convert
// them, so that the remainders alone see the workloads' dividends.
std::vector<double> double_dividends;
std::vector<long double> extended_dividends;

void draw_dividends() {
  for (std::int64_t i = 0; i < element_count; ++i) {
    const int draw = std::rand();
    double_dividends.push_back(static_cast<double>(draw));
    extended_dividends.push_back(static_cast<long double>(draw));
  }
}

// The dividends are unknown until run time and this file is built with
// -fno-builtin-fmod -fno-builtin-fmodl, so every remainder is a call of the
// C library, as in the workloads.
void take_double_remainders() {
  double sum = 0;
  for (const double dividend : double_dividends)
    sum += std::fmod(dividend, 127.0);
  benchmark::DoNotOptimize(sum);
}

void take_extended_remainders() {
  long double sum = 0;
  for (const long double dividend : extended_dividends)
    sum += std::fmod(dividend, 127.0L);
  benchmark::DoNotOptimize(sum);
}

void take_draws() {
  unsigned sum = 0;
  for (std::int64_t i = 0; i < element_count; ++i)
    sum += static_cast<unsigned>(std::rand());
  benchmark::DoNotOptimize(sum);
}

void take_no_remainders() {}

void workload_shares(benchmark::State &state, void (*workload)(),
                     void (*touch_fresh_memory)(), void (*take_remainders)()) {
  double whole_seconds = 0;
  double fresh_memory_seconds = 0;
  double remainder_seconds = 0;
  double draw_seconds = 0;
  for (auto _ : state) {
    const double whole = seconds_of(workload);
    fresh_memory_seconds += seconds_of(touch_fresh_memory);
    remainder_seconds += seconds_of(take_remainders);
    draw_seconds += seconds_of(take_draws);
    whole_seconds += whole;
    state.SetIterationTime(whole);
  }

  const double rest_seconds =
      whole_seconds - fresh_memory_seconds - remainder_seconds - draw_seconds;
  state.counters["whole_us"] =
      whole_seconds / static_cast<double>(state.iterations()) * 1e6;
  state.counters["fresh_memory"] = fresh_memory_seconds / whole_seconds;
  state.counters["remainder"] = remainder_seconds / whole_seconds;
  state.counters["draw"] = draw_seconds / whole_seconds;
  state.counters["rest"] = rest_seconds / whole_seconds;
}

BENCHMARK_CAPTURE(workload_shares, integer, integer_simulation,
                  touch_fresh_buffer<std::int64_t>, take_double_remainders)
    ->UseManualTime();
BENCHMARK_CAPTURE(workload_shares, float, float_simulation,
                  touch_fresh_buffer<extended_slot>, take_extended_remainders)
    ->UseManualTime();
BENCHMARK_CAPTURE(workload_shares, dna, dna_simulation,
                  touch_fresh_buffer<std::uint16_t>, take_no_remainders)
    ->UseManualTime();

} // namespace

} // namespace complex32dynamic

int main(int argc, char **argv) {
  using namespace complex32dynamic;
  map_every_buffer_fresh();
  std::srand(1);
  draw_dividends();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
