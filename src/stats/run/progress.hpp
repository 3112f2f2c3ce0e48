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

// The line on standard error that shows, once a long piece of work has
// taken more than shown_after, its stage, how much of it is done and about
// how long the stage has left; cleared when it goes, and never drawn where
// it is not shown (not a terminal). Updated from any thread, one at a time.
class StageProgress {
public:
  static constexpr std::chrono::milliseconds shown_after{1500};

  explicit StageProgress(bool shown) : shown_(shown) {}
  StageProgress(const StageProgress &) = delete;
  StageProgress &operator=(const StageProgress &) = delete;
  ~StageProgress();

  // done of total in the stage; a total of 0 is not known.
  void update(const char *stage, std::size_t done, std::size_t total);
  // Erases the line, before something else is written; the next update
  // draws it again.
  void clear();

private:
  using Clock = std::chrono::steady_clock;
  bool shown_;
  Clock::time_point start_ = Clock::now();
  std::string stage_;
  Clock::time_point stage_start_ = start_;
  Clock::time_point drawn_at_{};
  std::size_t drawn_width_ = 0;
};

// The line StageProgress draws: "comparing with the baseline: 312 of 999,
// about 4 s left", the time left from the stage's pace so far.
std::string stage_progress_line(const std::string &stage, std::size_t done,
                                std::size_t total, double stage_seconds);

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
