// The bootstrap interval of complex32dynamic-stats against the way it was
// first computed, side by side: sorting every resample to take its median,
// and counting the draws of each value of a sample sorted once. Both draw
// the same indexes from the same generator and give the same interval; the
// benchmark checks that before it times anything. Beside them, the floor of
// the method: the same draws, each reduced to an index and counted, and
// nothing else (no medians, no ratios, no percentiles).

#include "analyse/bootstrap.hpp"
#include "analyse/statistics.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace complex32dynamic_stats {

namespace {

// A series' rates: spread a few percent around a median, as runs are.
std::vector<double> rates(std::size_t runs, double median) {
  SplitMix64 generator(runs);
  std::vector<double> values(runs);
  for (double &value : values) {
    const double unit =
        static_cast<double>(generator.next() >> 11) * 0x1.0p-53 - 0.5;
    value = median * (1 + 0.1 * unit * std::fabs(unit));
  }
  return values;
}

// An index below count as the first version drew it: two divisions a draw.
std::size_t index_dividing(SplitMix64 &generator, std::size_t count) {
  const std::uint64_t range = count;
  const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % range + 1) % range;
  std::uint64_t word = generator.next();
  while (word > limit)
    word = generator.next();
  return static_cast<std::size_t>(word % range);
}

Interval sorting_each_resample(const std::vector<double> &first,
                               const std::vector<double> &second) {
  SplitMix64 generator(bootstrap_seed);
  auto median = [&generator](const std::vector<double> &sample,
                             std::vector<double> &scratch) {
    for (double &value : scratch)
      value = sample[index_dividing(generator, sample.size())];
    std::sort(scratch.begin(), scratch.end());
    return median_of_sorted(scratch);
  };
  std::vector<double> first_scratch(first.size());
  std::vector<double> second_scratch(second.size());
  std::vector<double> ratios(bootstrap_resamples);
  for (double &ratio : ratios) {
    const double first_median = median(first, first_scratch);
    ratio = median(second, second_scratch) / first_median;
  }
  std::sort(ratios.begin(), ratios.end());
  return {percentile_of_sorted(ratios, 0.025),
          percentile_of_sorted(ratios, 0.975)};
}

// The draws of one interval and nothing more: per resample, an index below
// each sample's size for each of its values, each counted once. The counts
// are kept, never read, as the tool's are before its walk.
Interval bare_loop(const std::vector<double> &first,
                   const std::vector<double> &second) {
  SplitMix64 generator(bootstrap_seed);
  const IndexRange first_indexes(first.size());
  const IndexRange second_indexes(second.size());
  std::vector<std::uint32_t> first_counts(first.size());
  std::vector<std::uint32_t> second_counts(second.size());
  for (std::size_t resample = 0; resample < bootstrap_resamples; ++resample) {
    for (std::size_t k = 0; k < first.size(); ++k)
      ++first_counts[first_indexes.draw(generator)];
    for (std::size_t k = 0; k < second.size(); ++k)
      ++second_counts[second_indexes.draw(generator)];
  }
  benchmark::DoNotOptimize(first_counts.data());
  benchmark::DoNotOptimize(second_counts.data());
  return {static_cast<double>(first_counts[0]),
          static_cast<double>(second_counts[0])};
}

// One test's interval for two series of range(0) and range(0) + 1 runs,
// with the time per draw beside it.
template <Interval (*interval)(const std::vector<double> &,
                               const std::vector<double> &)>
void bootstrap(benchmark::State &state) {
  const auto runs = static_cast<std::size_t>(state.range(0));
  const std::vector<double> base = rates(runs, 6.0);
  const std::vector<double> candidate = rates(runs + 1, 6.1);
  for (auto _ : state)
    benchmark::DoNotOptimize(interval(base, candidate));
  // The processor time of one draw.
  state.counters["per_draw"] = benchmark::Counter(
      static_cast<double>(bootstrap_resamples * (2 * runs + 1)),
      benchmark::Counter::kIsIterationInvariantRate |
          benchmark::Counter::kInvert);
}

Interval counting_draws(const std::vector<double> &first,
                        const std::vector<double> &second) {
  return bootstrap_ratio_interval(first, second);
}

void check_the_same_interval() {
  for (std::size_t runs : {1u, 2u, 5u, 30u, 101u, 1000u}) {
    const std::vector<double> base = rates(runs, 6.0);
    const std::vector<double> candidate = rates(runs + 1, 6.1);
    const Interval sorted = sorting_each_resample(base, candidate);
    const Interval counted = counting_draws(base, candidate);
    if (sorted.low != counted.low || sorted.high != counted.high) {
      std::fprintf(stderr, "the two ways differ for %zu runs\n", runs);
      std::exit(1);
    }
  }
}

} // namespace

BENCHMARK(bootstrap<sorting_each_resample>)
    ->Name("sorting_each_resample")
    ->Arg(30)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
} // namespace complex32dynamic_stats

int main(int argc, char **argv) {
  using namespace complex32dynamic_stats;
  check_the_same_interval();
  // The floor and the tool's loop of each size one after the other, so that
  // each ratio is taken within seconds on the same machine.
  for (int runs : {30, 1000, 10000, 100000}) {
    benchmark::RegisterBenchmark("bare_loop", bootstrap<bare_loop>)
        ->Arg(runs)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("counting_draws", bootstrap<counting_draws>)
        ->Arg(runs)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
