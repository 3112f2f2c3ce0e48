#pragma once

// What the tool shows while a series runs, and the line that ends it.

#include <array>
#include <chrono>
#include <cstddef>
#include <string>

namespace complex32dynamic_stats {

bool standard_error_is_terminal();

// The line on standard error that shows how far the series is and about
// how long it has left; cleared when it goes.
class Progress {
public:
  Progress(bool shown, std::size_t total) : shown_(shown), total_(total) {}
  Progress(const Progress &) = delete;
  Progress &operator=(const Progress &) = delete;
  ~Progress();

  // Shows the label of the run under way, done runs in.
  void update(std::size_t done, const std::string &label);

private:
  bool shown_;
  std::size_t total_;
  std::chrono::steady_clock::time_point start_ =
      std::chrono::steady_clock::now();
};

// What the progress line calls the run under way, done runs in: a warm-up
// and a counted run are counted apart.
std::string progress_label(std::size_t done, std::size_t warmup,
                           std::size_t runs);

// The two lines that end a series written to output: how many runs went
// where, then the command that reads them, naming the tool as it was
// started (tool) so that the command works where this one did. Two, so that
// each fits an 80-column terminal with a file name of a few dozen letters.
std::array<std::string, 2> finished_lines(std::size_t runs, std::size_t warmup,
                                          const std::string &output,
                                          const std::string &tool);

} // namespace complex32dynamic_stats
