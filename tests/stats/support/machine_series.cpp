/*
 * Makes the text of a series file in memory, with run times that follow a fixed formula, and the
 * path by which a result file is named.
 */
#include "support/machine_series.hpp"

#include "model/series.hpp"
#include "read/series_writer.hpp"

#include <filesystem>

namespace test_support {

using complex32dynamic_stats::Series;
using complex32dynamic_stats::series_file_text;
using complex32dynamic_stats::SeriesContext;
using complex32dynamic_stats::TestFigures;

std::string series_of(const std::string &host, double seconds, std::size_t runs,
                      const std::string &sha256, const std::string &name) {
  Series series;
  SeriesContext &context = series.context.emplace();
  context.machine.name = name;
  context.machine.cpu = "Example Processor";
  context.machine.logical_processors = 4;
  context.machine.os = "Linux";
  context.machine.host_name = host;
  context.program_path = "/tmp/fleet/bin/complex32dynamic";
  context.program_sha256 = sha256;
  context.date = "2026-12-15T10:20:00Z";
  context.runs_requested = runs;
  for (std::size_t run = 0; run < runs; ++run) {
    // Each run takes 0.1% of the first longer than the one before: from 0.001 s, the twelfth takes
    // 0.001 * 1.011 = 0.001011 s.
    const double taken = seconds * (1 + 0.001 * static_cast<double>(run));
    complex32dynamic_stats::RunFigures figures;
    // The rate follows from the time, so the two agree: 32768 / 0.001 / 1e6 = 32.768.
    for (TestFigures &test : figures)
      test = {taken, 32768 / taken / 1e6};
    series.runs.push_back(figures);
  }
  return series_file_text(series);
}

std::string in_results(const std::string &file) {
  // The path's operator/ puts in the platform's separator, a backslash on Windows.
  return (std::filesystem::path("results") / file).string();
}

} // namespace test_support
