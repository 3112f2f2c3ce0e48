/*
 * Makes up series from computed figures and runs the peer comparison on them. Both builders fill
 * one RunFigures per run, have recorded_series turn them into a Series, then overwrite the model
 * and processor count in its context. twins builds its fleet through machine, and peers_of
 * describes every series before it compares them.
 */
#include "support/twins.hpp"

#include "analyse/analysis.hpp"
#include "analyse/bootstrap.hpp"
#include "support/series_builder.hpp"

namespace test_support {

using complex32dynamic_stats::compare_peers;
using complex32dynamic_stats::describe_series;
using complex32dynamic_stats::PeerComparison;
using complex32dynamic_stats::RunFigures;
using complex32dynamic_stats::SeriesReport;
using complex32dynamic_stats::SplitMix64;

Series machine(const std::string &cpu, std::uint64_t seed, double speed,
               std::size_t runs, std::array<double, 3> factors,
               unsigned processors) {
  SplitMix64 noise(seed);
  std::vector<RunFigures> figures;
  const std::array<double, 3> rates = {9, 28, 69};
  for (std::size_t k = 0; k < runs; ++k) {
    RunFigures run;
    for (std::size_t test = 0; test < 3; ++test) {
      // The top 53 bits of a draw, scaled by 2^-53, give a fraction below 1, so scatter runs from
      // 1 to 1.04 and never lowers a rate.
      const double scatter =
          1 + 0.04 * static_cast<double>(noise.next() >> 11) * 0x1p-53;
      const double rate = rates[test] * speed * factors[test] * scatter;
      run[test] = {32768 / rate / 1e6, rate};
    }
    figures.push_back(run);
  }
  Series series = test_support::recorded_series(figures);
  series.context->machine.cpu = cpu;
  series.context->machine.logical_processors = processors;
  return series;
}

Series steady_machine(const std::string &cpu, double speed, std::size_t runs) {
  std::vector<RunFigures> figures;
  for (std::size_t k = 0; k < runs; ++k) {
    RunFigures run;
    // 32768 elements in 1e-3 s are 32.768 million per second; at speed 2 the pair becomes 0.0005 s
    // and 65.536, still consistent.
    for (std::size_t test = 0; test < 3; ++test)
      run[test] = {1e-3 / speed, 32.768 * speed};
    figures.push_back(run);
  }
  Series series = test_support::recorded_series(figures);
  series.context->machine.cpu = cpu;
  series.context->machine.logical_processors = 8;
  return series;
}

std::vector<Series> twins(std::size_t count, double spread,
                          std::uint64_t first_seed) {
  std::vector<Series> fleet;
  for (std::size_t k = 0; k < count; ++k) {
    // Three twins with a spread of 0.01 get speeds 0.995, 1 and 1.005. A lone twin takes step 0,
    // which avoids dividing by zero, and so runs at 0.995.
    const double step =
        count > 1 ? static_cast<double>(k) / static_cast<double>(count - 1) : 0;
    fleet.push_back(
        machine("Xeon", first_seed + k, 1 - spread / 2 + spread * step));
  }
  return fleet;
}

PeerReport peers_of(const std::vector<Series> &fleet,
                    double smallest_slowdown) {
  // Filled in fleet order, so that reports[i] describes fleet[i].
  std::vector<SeriesReport> reports;
  for (const Series &series : fleet)
    reports.push_back(describe_series(series));
  return compare_peers(fleet, reports, smallest_slowdown);
}

std::vector<std::size_t> named(const PeerReport &report) {
  std::vector<std::size_t> machines;
  for (const PeerComparison &comparison : report.slower)
    machines.push_back(comparison.machine);
  return machines;
}

} // namespace test_support
