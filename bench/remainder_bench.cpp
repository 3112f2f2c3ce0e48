// What one library remainder by 127 costs for dividends below 2^15 (the
// range of rand with the Windows C runtime) and below 2^31 (glibc's). Within
// every iteration a pass over each range is timed in turn, so that their
// ratio comes from one run.

#include "../src/workloads.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace complex32dynamic {

namespace {

using bench_clock = std::chrono::steady_clock;

// Dividends drawn uniformly below 2^bits, from a generator of its own so
// that both ranges are the same on every C library.
template <class Real> std::vector<Real> dividends_below(int bits) {
  std::mt19937 generator(1);
  std::uniform_int_distribution<std::int64_t> below(
      0, (std::int64_t{1} << bits) - 1);
  std::vector<Real> dividends;
  for (std::int64_t i = 0; i < element_count; ++i)
    dividends.push_back(static_cast<Real>(below(generator)));
  return dividends;
}

// The dividends are unknown until run time and this file is built with
// -fno-builtin-fmod -fno-builtin-fmodl, so every remainder is a call of the
// C library, as in the workloads.
template <class Real>
double seconds_of_remainders(const std::vector<Real> &dividends) {
  const auto start = bench_clock::now();
  Real sum = 0;
  for (const Real dividend : dividends)
    sum += std::fmod(dividend, Real{127});
  benchmark::DoNotOptimize(sum);
  return std::chrono::duration<double>(bench_clock::now() - start).count();
}

template <class Real> void remainder_cost(benchmark::State &state) {
  const std::vector<Real> below_2_15 = dividends_below<Real>(15);
  const std::vector<Real> below_2_31 = dividends_below<Real>(31);
  double below_2_15_seconds = 0;
  double below_2_31_seconds = 0;
  for (auto _ : state) {
    const double short_pass = seconds_of_remainders(below_2_15);
    below_2_31_seconds += seconds_of_remainders(below_2_31);
    below_2_15_seconds += short_pass;
    state.SetIterationTime(short_pass);
  }

  const double calls = static_cast<double>(state.iterations()) *
                       static_cast<double>(element_count);
  state.counters["below_2_15_ns"] = below_2_15_seconds / calls * 1e9;
  state.counters["below_2_31_ns"] = below_2_31_seconds / calls * 1e9;
  state.counters["ratio"] = below_2_31_seconds / below_2_15_seconds;
}

BENCHMARK_TEMPLATE(remainder_cost, double)->Name("fmod")->UseManualTime();
BENCHMARK_TEMPLATE(remainder_cost, long double)->Name("fmodl")->UseManualTime();

} // namespace

} // namespace complex32dynamic

BENCHMARK_MAIN();
