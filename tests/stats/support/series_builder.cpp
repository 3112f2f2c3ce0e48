/*
 * Builds series in memory with no benchmark run behind them. A run is derived from a single
 * duration, and a list of such runs is then wrapped in a context of fixed values, so that the same
 * input gives the same series each time.
 */
#include "series_builder.hpp"

#include <utility>

namespace test_support {

using complex32dynamic_stats::RunFigures;
using complex32dynamic_stats::Series;

RunFigures run_taking(double seconds) {
  // The rate follows from the duration: 0.001 s gives 32768 / 0.001 / 1e6 = 32.768. Zero seconds
  // would give an infinite rate.
  const complex32dynamic_stats::TestFigures figures{seconds,
                                                    32768 / seconds / 1e6};
  return {figures, figures, figures};
}

Series recorded_series(std::vector<RunFigures> runs) {
  Series series;
  complex32dynamic_stats::SeriesContext &context = series.context.emplace();
  context.machine = {.cpu = "Some CPU @ 3.00GHz",
                     .logical_processors = 8,
                     .os = "Linux",
                     .os_version = "6.1.0",
                     .c_library = "glibc",
                     .c_library_version = "2.36",
                     .cpu_governor = "performance",
                     .host_name = "lab-07",
                     .name = "lab-07"};
  context.program_path = "/usr/bin/complex32dynamic";
  context.program_sha256 = std::string(64, 'a');
  context.tool_version = "1.0.0";
  context.date = "2026-12-15T10:20:00Z";
  // Counted before the move below takes the runs away.
  context.runs_requested = runs.size();
  context.warmup = 1;
  context.pinned_cpu = 2;
  series.runs = std::move(runs);
  return series;
}

} // namespace test_support
