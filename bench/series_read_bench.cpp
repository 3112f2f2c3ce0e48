// What reading a series file costs as the names it holds grow in number:
// a file from a host one does not control may hold any. The tool's reader
// beside a plain parse into an ordered object, which looks at each name it
// holds to insert the next.

#include "read/series.hpp"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

namespace complex32dynamic_stats {

namespace {

// A series file of that many runs, with that many names the tool does not
// read before its own, "k0": 0, "k1": 0 and so on: 100000 of them take
// 1.1 MB.
std::string series_file(std::size_t names, std::size_t runs) {
  std::string text = "{";
  for (std::size_t k = 0; k < names; ++k)
    text += "\"k" + std::to_string(k) + "\": 0, ";
  text += "\"format_version\": 1, \"tool\": {}, \"program\": {}, "
          "\"machine\": {}, \"settings\": {}, \"results\": [";
  for (std::size_t run = 0; run < runs; ++run) {
    text += run == 0 ? "" : ", ";
    text += "{\"integer\": {\"seconds\": 0.001, \"rate\": 32.768}, "
            "\"float\": {\"seconds\": 0.001, \"rate\": 32.768}, "
            "\"dna\": {\"seconds\": 0.001, \"rate\": 32.768}}";
  }
  return text + "]}\n";
}

std::string file_with_names(std::size_t names) { return series_file(names, 6); }

std::string file_with_runs(std::size_t runs) { return series_file(0, runs); }

void read_series(benchmark::State &state) {
  const auto names = static_cast<std::size_t>(state.range(0));
  const std::string text = file_with_names(names);
  for (auto _ : state) {
    Series series = parse_series_file(text, "s.json");
    benchmark::DoNotOptimize(series);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(read_series)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Once each: it takes seconds, and four times as long for twice the names.
void parse_into_ordered_object(benchmark::State &state) {
  const auto names = static_cast<std::size_t>(state.range(0));
  const std::string text = file_with_names(names);
  for (auto _ : state) {
    nlohmann::ordered_json file = nlohmann::ordered_json::parse(text);
    benchmark::DoNotOptimize(file);
  }
}
BENCHMARK(parse_into_ordered_object)
    ->Arg(25000)
    ->Arg(50000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void read_series_of_runs(benchmark::State &state) {
  const auto runs = static_cast<std::size_t>(state.range(0));
  const std::string text = file_with_runs(runs);
  for (auto _ : state) {
    Series series = parse_series_file(text, "s.json");
    benchmark::DoNotOptimize(series);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(read_series_of_runs)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The library's own way of leaving members out, a callback, which looks
// through the whole array of results each time one of its runs ends.
void parse_runs_with_a_callback(benchmark::State &state) {
  const auto runs = static_cast<std::size_t>(state.range(0));
  const std::string text = file_with_runs(runs);
  const nlohmann::ordered_json::parser_callback_t keep_all =
      [](int, nlohmann::ordered_json::parse_event_t, nlohmann::ordered_json &) {
        return true;
      };
  for (auto _ : state) {
    nlohmann::ordered_json file = nlohmann::ordered_json::parse(text, keep_all);
    benchmark::DoNotOptimize(file);
  }
}
BENCHMARK(parse_runs_with_a_callback)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

} // namespace complex32dynamic_stats

BENCHMARK_MAIN();
