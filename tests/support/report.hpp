#pragma once

// The report that a run should produce, for comparing with what it did.

#include <array>
#include <string>
#include <string_view>
#include <vector>

using Lines = std::vector<std::string>;

inline constexpr const char *result_file_name =
    "results_complex_dynamic_32.txt";

#ifdef _WIN32
// Both outputs are text streams, which end lines with CR LF on Windows.
inline constexpr std::string_view line_end = "\r\n";
#else
inline constexpr std::string_view line_end = "\n";
#endif

// The two figures of a section as printed: seconds spent and the rate.
struct Figures {
  std::string spends;
  std::string is;
  bool operator==(const Figures &) const = default;
};

using RunFigures = std::array<Figures, 3>;

// The figures of the build whose clock is scripted.
inline const RunFigures scripted_figures = {
    {{"0.00125", "26.2144"}, {"2", "0.016384"}, {"0", "inf"}}};

Lines expected_console(const RunFigures &figures);
Lines expected_result_file(const RunFigures &figures);

// Line k (counted from 0) of the console transcript that holds the "It
// spends" line of section s (counted from 0).
constexpr std::size_t console_spends_line(std::size_t s) { return 15 + 5 * s; }

// Reads the figures of the three sections from a console transcript; a
// section whose lines are missing or have another shape gets empty figures.
RunFigures figures_in_console(const Lines &console);

// Splits text into lines ending with the platform's line end. Text after the
// last line end comes back as a line of its own, marked as unterminated.
Lines split_lines(const std::string &text);

// The text of the lines, each followed by the platform's line end.
std::string join_lines(const Lines &lines);
