// What complex32dynamic-stats rank costs over a fleet: machines × runs, the
// series already read; the ranking with its bootstrap intervals, then the
// text and the page. Beside it, the floor of the same comparisons drawn one
// pair at a time as compare draws them: for every machine but the baseline,
// three tests and the overall interval, 10,000 resamples of both series, each
// draw reduced to an index and counted, and nothing else.

#include "analyse/bootstrap.hpp"
#include "analyse/rank.hpp"
#include "analyse/statistics.hpp"
#include "report/build/rank.hpp"
#include "report/render/html_page.hpp"
#include "report/render/text.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace complex32dynamic_stats {

namespace {

// Each machine a little faster than the one before, each run a little off
// its machine's speed, drawn the same way every time.
std::vector<Series> fleet(std::size_t machines, std::size_t runs) {
  SplitMix64 generator(42);
  std::vector<Series> series(machines);
  for (std::size_t machine = 0; machine < machines; ++machine) {
    Series &one = series[machine];
    one.name = "machine-" + std::to_string(machine) + ".json";
    SeriesContext &context = one.context.emplace();
    context.machine.host_name = "machine-" + std::to_string(machine);
    context.program_sha256 = std::string(64, 'a');
    for (std::size_t run = 0; run < runs; ++run) {
      RunFigures figures;
      for (TestFigures &test : figures) {
        const double noise = static_cast<double>(generator.next() % 1000) / 1e5;
        test.seconds =
            1e-3 / (1 + 0.01 * static_cast<double>(machine)) * (1 + noise);
        test.rate = 32768 / test.seconds / 1e6;
      }
      one.runs.push_back(figures);
    }
  }
  return series;
}

void rank_fleet(benchmark::State &state) {
  const std::vector<Series> series =
      fleet(static_cast<std::size_t>(state.range(0)),
            static_cast<std::size_t>(state.range(1)));
  for (auto _ : state) {
    const RankReport report = rank_machines(series, machine_names(series), 0);
    const Document document = rank_document(report);
    std::string text = text_format(document);
    std::string page = html_page(document);
    benchmark::DoNotOptimize(text);
    benchmark::DoNotOptimize(page);
  }
}

void documented_draws(benchmark::State &state) {
  const auto machines = static_cast<std::size_t>(state.range(0));
  const auto runs = static_cast<std::size_t>(state.range(1));
  const IndexRange indexes(runs);
  std::vector<std::uint32_t> counts(runs);
  for (auto _ : state) {
    for (std::size_t machine = 1; machine < machines; ++machine) {
      for (std::uint64_t stream = 0; stream < 4; ++stream) {
        SplitMix64 generator(bootstrap_seed + stream);
        for (std::size_t draw = 0; draw < bootstrap_resamples * 2 * runs;
             ++draw)
          ++counts[indexes.draw(generator)];
      }
    }
    benchmark::DoNotOptimize(counts.data());
  }
}

} // namespace

} // namespace complex32dynamic_stats

int main(int argc, char **argv) {
  using namespace complex32dynamic_stats;
  // Each size's floor and the tool one after the other, so that each ratio
  // is taken within seconds on the same machine.
  for (const std::int64_t machines : {10, 50}) {
    benchmark::RegisterBenchmark("documented_draws", documented_draws)
        ->ArgNames({"machines", "runs"})
        ->Args({machines, 30})
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("rank_fleet", rank_fleet)
        ->ArgNames({"machines", "runs"})
        ->Args({machines, 30})
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
