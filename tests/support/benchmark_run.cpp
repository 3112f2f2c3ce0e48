/*
 * Checks printed figures by parsing them and printing them again, and prepares the users' rights
 * and file ownership that some tests depend on.
 */
#include "support/benchmark_run.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace benchmark_run {

std::vector<std::string> launcher;

namespace {

std::string format_figure(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

} // namespace

void expect_consistent(const Figures &figures) {
  // Text that is no number parses as 0 and prints as "0", so the comparison below fails on it, as
  // it does on "1.50", which comes back as "1.5".
  const double seconds = std::strtod(figures.seconds.c_str(), nullptr);
  const double rate = std::strtod(figures.rate.c_str(), nullptr);
  EXPECT_EQ(figures.seconds, format_figure(seconds));
  EXPECT_EQ(figures.rate, format_figure(rate));
  EXPECT_GE(seconds, 0.0);
  // No finite rate follows from zero seconds, and the division below must not be reached.
  if (seconds == 0.0) {
    EXPECT_TRUE(std::isinf(rate)) << figures.rate;
    return;
  }
  // Each figure is rounded to six significant digits.
  EXPECT_NEAR(rate, 32768 / seconds / 1e6, 2e-5 * rate) << figures.seconds;
}

bool runs_as_root() {
#ifdef _WIN32
  return false;
#else
  return geteuid() == 0;
#endif
}

#ifndef _WIN32
void make_shared_folder(const fs::path &folder) {
  fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit);
}

void give_to_other_user(const fs::path &path) {
  // lchown changes a symbolic link itself, not the file it points at.
  if (lchown(path.c_str(), unprivileged_user_id, unprivileged_user_id) != 0)
    throw std::system_error(errno, std::system_category(),
                            "cannot give away " + path.string());
}
#endif

} // namespace benchmark_run
