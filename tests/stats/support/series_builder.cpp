#include "series_builder.hpp"

#include <utility>

namespace test_support {

using complex32dynamic_stats::RunFigures;
using complex32dynamic_stats::Series;

RunFigures run_taking(double seconds) {
  const complex32dynamic_stats::TestFigures figures{seconds,
                                                    32768 / seconds / 1e6};
  return {figures, figures, figures};
}

Series recorded_series(std::vector<RunFigures> runs) {
  Series series;
  complex32dynamic_stats::SeriesContext &context = series.context.emplace();
  context.machine = {
      "Some CPU @ 3.00GHz", 8,       "Linux", "6.1.0", "glibc", "2.36",
      "performance",        "lab-07"};
  context.program_path = "/usr/bin/complex32dynamic";
  context.program_sha256 = std::string(64, 'a');
  context.tool_version = "1.0.0";
  context.date = "2026-12-15T10:20:00Z";
  context.runs_requested = runs.size() + 1;
  context.warmup = 1;
  context.pinned_cpu = 2;
  context.interrupted = true;
  series.runs = std::move(runs);
  return series;
}

} // namespace test_support
