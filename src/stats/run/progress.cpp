/*
 * Keeps one line on standard error rewritten in place while work runs, and words the lines that
 * end a series. Each draw starts with a carriage return and is padded with blanks to cover what
 * stood there: Progress pads to 50 columns, StageProgress to the width it drew last. Both estimate
 * the time left from the pace so far, and neither writes anything when told it is not shown.
 */
#include "run/progress.hpp"

#include "text/shell_word.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace complex32dynamic_stats {

namespace {

std::string format_duration(double seconds) {
  // Rounded before it is split, so that the seconds never read 60: 59.6 becomes 60 and gives "1
  // min 0 s".
  const long long whole = std::llround(seconds);
  if (whole < 60)
    return std::to_string(whole) + " s";
  return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) +
         " s";
}

// ", about 4 s left" at the pace so far: done of total in seconds.
std::string time_left_text(double seconds, std::size_t done,
                           std::size_t total) {
  // Needs done above 0, as it divides by it, and at most total, as the unsigned difference would
  // wrap. 4 of 12 done in 10 s gives 2.5 s each, so 20 s for the other 8.
  return std::string(", about ") +
         format_duration(seconds / static_cast<double>(done) *
                         static_cast<double>(total - done)) +
         " left";
}

} // namespace

void Progress::update(std::size_t done, const std::string &label) {
  if (!shown_)
    return;
  const std::chrono::duration<double> elapsed =
      std::chrono::steady_clock::now() - start_;
  std::string line = label;
  if (done > 0)
    line += time_left_text(elapsed.count(), done, total_);
  std::fprintf(stderr, "\r%-50s", line.c_str());
  std::fflush(stderr);
}

std::string stage_progress_line(const std::string &stage, std::size_t done,
                                std::size_t total, double stage_seconds) {
  std::string line = stage + ": " + std::to_string(done);
  if (total == 0)
    return line;
  line += " of ";
  line += std::to_string(total);
  if (done > 0 && done < total)
    line += time_left_text(stage_seconds, done, total);
  return line;
}

void StageProgress::update(const char *stage, std::size_t done,
                           std::size_t total) {
  if (!shown_)
    return;
  const Clock::time_point now = Clock::now();
  // Done before the checks that may skip the drawing, so that a stage's pace counts from its first
  // update even if that one is not drawn.
  if (stage_ != stage) {
    stage_ = stage;
    stage_start_ = now;
  }
  // A tenth of a second apart at most, and not at all for work that ends
  // before anyone waits for it.
  if (now - start_ < shown_after ||
      (now - drawn_at_ < std::chrono::milliseconds(100) && done != total))
    return;
  // Moved only by a draw, so that skipped updates do not put off the next one.
  drawn_at_ = now;
  const std::chrono::duration<double> stage_seconds = now - stage_start_;
  const std::string line =
      stage_progress_line(stage_, done, total, stage_seconds.count());
  // A line of 30 characters after one of 40 is padded to 40, which blanks the old end.
  const std::size_t width = std::max(line.size(), drawn_width_);
  drawn_width_ = line.size();
  std::fprintf(stderr, "\r%-*s", static_cast<int>(width), line.c_str());
  std::fflush(stderr);
}

void StageProgress::clear() {
  // Nothing on the terminal means nothing to erase, so a second call, or the destructor after a
  // call, writes nothing.
  if (drawn_width_ > 0) {
    std::fprintf(stderr, "\r%-*s\r", static_cast<int>(drawn_width_), "");
    std::fflush(stderr);
  }
  drawn_width_ = 0;
}

StageProgress::~StageProgress() { clear(); }

Progress::~Progress() {
  if (shown_)
    std::fprintf(stderr, "\r%-50s\r", "");
}

std::string progress_label(std::size_t done, std::size_t warmup,
                           std::size_t runs) {
  // With 2 warm-ups and 30 runs, done = 1 gives "warm-up 2 of 2" and done = 2 gives "run 1 of 30".
  if (done < warmup)
    return "warm-up " + std::to_string(done + 1) + " of " +
           std::to_string(warmup);
  return "run " + std::to_string(done - warmup + 1) + " of " +
         std::to_string(runs);
}

std::array<std::string, 2> finished_lines(std::size_t runs, std::size_t warmup,
                                          const std::string &output,
                                          const std::string &tool) {
  std::string line = std::to_string(runs) + (runs == 1 ? " run" : " runs");
  if (warmup > 0)
    line += " after " + std::to_string(warmup) +
            (warmup == 1 ? " warm-up" : " warm-ups");
  const std::optional<std::string> path = shell_path(output);
  const std::optional<std::string> program = shell_path(tool);
  if (!path || !program)
    return {line + " written to " + output,
            "read it with the show verb, naming the file: its name or the "
            "tool's holds characters a terminal may not show as they are"};
  return {line + " written to " + output,
          "read it with: " + *program + " show " + *path};
}

} // namespace complex32dynamic_stats
