/*
 * Prepares the input and the text helpers for tests of printed reports: a series with long fields
 * and few, widely spread runs, a file name of multibyte characters, and functions that make
 * wrapped output comparable. The series starts from recorded_series, whose context is then partly
 * overwritten.
 */
#include "support/report_inputs.hpp"

#include "model/series.hpp"
#include "read/series_writer.hpp"
#include "support/series_builder.hpp"

#include <algorithm>
#include <iterator>
#include <regex>
#include <utility>
#include <vector>

namespace test_support {

using complex32dynamic_stats::Series;
using complex32dynamic_stats::series_file_text;
using complex32dynamic_stats::SeriesContext;

std::string long_winded_series(const std::string &cpu, double seconds,
                               bool on_windows) {
  std::vector<complex32dynamic_stats::RunFigures> runs;
  // Each run takes 1.3 times the one before: from 0.001 s they are 0.001, 0.0013, 0.00169,
  // 0.002197 and 0.0028561 s.
  for (int run = 0; run < 5; ++run, seconds *= 1.3)
    runs.push_back(run_taking(seconds));
  Series series = recorded_series(std::move(runs));
  SeriesContext &context = *series.context;
  // This replaces the whole machine, so nothing that recorded_series put there remains. Designated
  // initializers must keep the order in which the fields are declared.
  context.machine = {.cpu = cpu,
                     .logical_processors = 64,
                     .os = "Linux",
                     .os_version = "6.18.44-generic-build-7",
                     .c_library = "glibc",
                     .c_library_version = "2.36",
                     .cpu_governor = "powersave",
                     .host_name = "a-host-with-a-long-name",
                     .name = "rack-12-unit-07-a-long-name"};
  // What the tool records on Windows: no library version, no governor.
  if (on_windows)
    context.machine = {.cpu = cpu,
                       .logical_processors = 64,
                       .os = "Windows",
                       .os_version = "6.1.7601",
                       .c_library = "msvcrt",
                       .c_library_version = "",
                       .cpu_governor = "",
                       .host_name = "A-HOST-WITH-A-LONG-NAME",
                       .name = "rack-12-unit-07-a-long-name"};
  context.program_path = long_path;
  context.program_sha256 = std::string(64, 'c');
  // Thirty runs requested against the five recorded above fit the interrupted flag set below.
  context.runs_requested = 30;
  context.pinned_cpu = 17;
  context.interrupted = true;
  return series_file_text(series);
}

std::string unwrapped(const std::string &text) {
  std::string joined;
  // Carriage returns go first, so that Windows line ends meet the same pattern.
  std::remove_copy(text.begin(), text.end(), std::back_inserter(joined), '\r');
  // Only a line end followed by spaces counts as a wrap: "a\n   b" becomes "a b", while a line
  // that starts at the margin stays separate.
  return std::regex_replace(joined, std::regex("\n +"), " ");
}

std::size_t line_count(const std::string &text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

std::string accented_name() {
  // The single leading byte puts the two-byte characters at odd offsets, so a cut after any even
  // number of bytes from 2 to 60 would split one.
  std::string name = "a";
  for (int k = 0; k < 30; ++k)
    name += "\xc3\xa9";
  return name + "x.json";
}

} // namespace test_support
