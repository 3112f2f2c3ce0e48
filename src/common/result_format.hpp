#pragma once

// The result file, as the benchmark writes it and complex32dynamic-stats
// reads it back: its name, its lines and the spelling of its figures. Both
// programs include this header and it includes nothing of either, so the
// benchmark stays a program of its own and the two still meet only through
// the file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace complex32dynamic {

// In the working folder of the run.
inline constexpr const char *result_file_name =
    "results_complex_dynamic_32.txt";

// Elements in each workload's buffer, and loop iterations of each workload:
// the numerator of the reported rate.
inline constexpr std::int64_t element_count = 32768;

inline constexpr std::string_view banner =
    "Korvendal Benchmark Standard Complex Dynamic for x86_32bit system "
    "2006.08.08";

// The sections in the order of the run and of the file.
inline constexpr std::array<std::string_view, 3> section_titles = {
    "1. Numeric Simulation. <Integer>", "2. Numeric Simulation. <Float>",
    "3. DNA Simulation. <Logic>"};

// The file, top to bottom: the opening, then each section's heading
// followed by its two figure lines.
inline constexpr std::array<std::string_view, 3> file_opening = {banner, "",
                                                                 ""};

// A blank line parts each heading from the figures above it.
inline constexpr auto section_headings = [] {
  std::array<std::array<std::string_view, 3>, section_titles.size()> headings;
  for (std::size_t section = 0; section < headings.size(); ++section)
    headings[section] = {"", section_titles[section], ""};
  return headings;
}();

// The first heading follows the blank lines that end the opening instead.
constexpr std::span<const std::string_view>
section_heading(std::size_t section) {
  return std::span(section_headings[section]).subspan(section == 0 ? 1 : 0);
}

// A line that holds a figure: the figure between a prefix and a suffix.
struct FigureLine {
  std::string_view prefix;
  std::string_view suffix;
};

// Wall-clock seconds of the section's workload, allocation to release.
inline constexpr FigureLine seconds_line = {"It spends: ", " Secs"};
// Millions of iterations per second.
inline constexpr FigureLine rate_line = {"It is:     ", " M Executions/Secs"};

inline constexpr std::size_t result_line_count = [] {
  std::size_t count = file_opening.size();
  for (std::size_t section = 0; section < section_titles.size(); ++section)
    count += section_heading(section).size() + 2;
  return count;
}();

// The rate of a section whose workload took these seconds.
inline double rate_from_seconds(double seconds) {
  return static_cast<double>(element_count) / seconds / 1e6;
}

// A figure as both outputs spell it: printf's "%.6g", so that it reads back
// within a relative 5e-6 of its value.
inline std::string six_significant_digits(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

inline std::string figure_line(FigureLine line, std::string_view figure) {
  return std::string(line.prefix).append(figure).append(line.suffix);
}

} // namespace complex32dynamic
