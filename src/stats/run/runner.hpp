#pragma once

// Runs the benchmark as a user would: each run a fresh process in a fresh
// temporary folder, its input at its end, its output discarded; its figures
// come from the result file it leaves.

#include "model/series.hpp"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace complex32dynamic_stats {

struct RunSettings {
  std::filesystem::path program;
  std::size_t runs = 30;
  std::size_t warmup = 1;
  std::optional<unsigned> cpu;
  // A run still going after this long is ended, with everything it
  // started, and fails the series.
  unsigned timeout_seconds = 60;
  // Draws the runs done and the time left on standard error.
  bool show_progress = false;
  // Where each run's folder is made when the system has no temporary
  // folder, as in a bare chroot: the series file's.
  std::filesystem::path spare_folder = ".";
};

// A run that failed; the message names the run and what happened.
class RunFailure : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Runs the warm-ups and the counted runs. A failing run throws RunFailure.
// After Ctrl+C the series holds the runs completed so far and is marked
// interrupted.
Series run_series(const RunSettings &settings);

} // namespace complex32dynamic_stats
