#pragma once

// The report that a run should produce, for comparing with what it did.

#include "result_format.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

using Lines = std::vector<std::string>;

using complex32dynamic::result_file_name;

#ifdef _WIN32
// The benchmark's outputs and the statistics tool's reports and messages are
// text streams, which end lines with CR LF on Windows.
inline constexpr std::string_view line_end = "\r\n";
#else
inline constexpr std::string_view line_end = "\n";
#endif

// The two figures of a section as printed: seconds spent and the rate.
struct Figures {
  std::string seconds;
  std::string rate;
};

using RunFigures = std::array<Figures, 3>;

// The figures printed for a test that took these seconds.
Figures figures_taking(double seconds);

// The figures of the build whose clock is scripted, and of the one whose
// scripted clock stalls in the third section.
inline const RunFigures scripted_figures = {{{"0.00125431", "26.1243"},
                                             {"2.71828", "0.0120547"},
                                             {"0.000618034", "53.0197"}}};
inline const RunFigures stalled_figures = {
    {scripted_figures[0], scripted_figures[1], {"0", "inf"}}};

enum class Destination { console, file, both };

// Lines that the run writes together. Lines for both outputs go to the
// console first, then to the file.
struct Block {
  Destination destination;
  Lines lines;
};

// The whole report of a run, block by block in the order the run writes
// them: the one description that the expected console transcript, result
// file and order of writes all come from.
using RunDescription = std::vector<Block>;

RunDescription describe_run(const RunFigures &figures);

// A run that runs out of memory in the measured interval of a section
// (counted from 0): it stops after that section's heading.
RunDescription describe_run_out_of_memory_in(std::size_t section,
                                             const RunFigures &figures);

// The lines of a run that go to the console, and those that go to the file.
Lines console_lines(const RunDescription &run);
Lines file_lines(const RunDescription &run);

Lines expected_console(const RunFigures &figures);
Lines expected_result_file(const RunFigures &figures);

// The text of the result file with these figures, lines ending in LF.
std::string result_file_text(const RunFigures &figures);

// Reads the figures of the sections from a console transcript, in order, by
// the shape of their lines; sections whose lines are missing get empty
// figures.
RunFigures figures_in_console(const Lines &console);

// Splits text into lines ending with the platform's line end. Text after the
// last line end comes back as a line of its own, marked as unterminated.
Lines split_lines(const std::string &text);

// The text of the lines, each followed by the platform's line end.
std::string join_lines(const Lines &lines);

} // namespace test_support
