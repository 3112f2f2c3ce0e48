/*
 * Builds the report expected of a run, and reads figures back from a report that a run printed.
 * One description, a list of blocks each marked with where it goes, is made by describe_run_until;
 * lines_to then picks out the lines of one output, so the expected console and result file cannot
 * disagree on the lines they share. In the other direction, split_lines cuts captured text into
 * lines and figures_in_console looks for the figures among them. The functions share no state and
 * may be called in any order.
 */
#include "report.hpp"

#include <algorithm>
#include <cctype>
#include <span>
#include <utility>

namespace test_support {

namespace {

using complex32dynamic::figure_line;
using complex32dynamic::rate_line;
using complex32dynamic::seconds_line;
using complex32dynamic::section_titles;

// Copies the text, so that the description owns its lines.
Lines lines_of(std::span<const std::string_view> views) {
  return {views.begin(), views.end()};
}

// The report up to the measured interval of section `last`, and to the end
// of the run if `last` is past the sections.
RunDescription describe_run_until(std::size_t last, const RunFigures &figures) {
  RunDescription run = {
      {Destination::console,
       {"", std::string(complex32dynamic::banner),
        "Copyright (C) 2006 Korvendal. All rights reserved.",
        "For Professional Edition and Support: support@korvendal.example", ""}},
      {Destination::file, lines_of(complex32dynamic::file_opening)},
      {Destination::console,
       {"", "There are three Intensive tests throughout major components.",
        std::string(section_titles[0]), std::string(section_titles[1]),
        std::string(section_titles[2]), "", "Started . . .", ""}},
  };
  for (std::size_t s = 0; s < figures.size(); ++s) {
    run.push_back(
        {Destination::both, lines_of(complex32dynamic::section_heading(s))});
    // The heading is already in, the figures are not: with last 1, the run holds section 0 whole
    // and only the heading of section 1. With last 3 this never holds, and the closing lines
    // follow.
    if (s == last)
      return run;
    run.push_back({Destination::both,
                   {figure_line(seconds_line, figures[s].seconds),
                    figure_line(rate_line, figures[s].rate)}});
  }
  run.push_back({Destination::console,
                 {"", std::string("Results: ") + result_file_name,
                  "References: tolvane_complex_dynamic_32_readme.htm", "", "",
                  "Please Press Enter to Exit."}});
  return run;
}

// Keeps the order of the blocks. A block for both outputs counts for either one.
Lines lines_to(Destination destination, const RunDescription &run) {
  Lines lines;
  for (const Block &block : run)
    if (block.destination == destination ||
        block.destination == Destination::both)
      lines.insert(lines.end(), block.lines.begin(), block.lines.end());
  return lines;
}

// The figure of a line with this prefix and suffix, a word of its own;
// empty if the line has another shape.
std::string figure_in(const std::string &line,
                      complex32dynamic::FigureLine shape) {
  const std::string_view text = line;
  // The length check asks for at least one character between prefix and suffix. It also keeps out
  // a short line in which the two overlap, where the length computed below would wrap around.
  if (!text.starts_with(shape.prefix) || !text.ends_with(shape.suffix) ||
      text.size() <= shape.prefix.size() + shape.suffix.size())
    return "";
  const std::string_view figure =
      text.substr(shape.prefix.size(),
                  text.size() - shape.prefix.size() - shape.suffix.size());
  // The cast is needed because isspace is undefined for a negative char, which a byte above 127
  // can be.
  const bool spaced = std::any_of(figure.begin(), figure.end(), [](char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
  });
  return spaced ? "" : std::string(figure);
}

} // namespace

RunDescription describe_run(const RunFigures &figures) {
  return describe_run_until(figures.size(), figures);
}

// Figures from the given section onwards are not used.
RunDescription describe_run_out_of_memory_in(std::size_t section,
                                             const RunFigures &figures) {
  return describe_run_until(section, figures);
}

Lines console_lines(const RunDescription &run) {
  return lines_to(Destination::console, run);
}

Lines file_lines(const RunDescription &run) {
  return lines_to(Destination::file, run);
}

Lines expected_console(const RunFigures &figures) {
  return console_lines(describe_run(figures));
}

Lines expected_result_file(const RunFigures &figures) {
  return file_lines(describe_run(figures));
}

// The rate comes from the seconds as given, not from their six printed digits, so rounding happens
// once in each figure.
Figures figures_taking(double seconds) {
  return {complex32dynamic::six_significant_digits(seconds),
          complex32dynamic::six_significant_digits(
              complex32dynamic::rate_from_seconds(seconds))};
}

// Ends lines with LF on every platform, unlike join_lines.
std::string result_file_text(const RunFigures &figures) {
  std::string text;
  for (const std::string &line : expected_result_file(figures))
    text.append(line).append("\n");
  return text;
}

RunFigures figures_in_console(const Lines &console) {
  RunFigures figures;
  std::size_t found = 0;
  // Writing k + 1 on the left keeps an empty transcript from wrapping around, and console[k + 1]
  // in range.
  for (std::size_t k = 0; k + 1 < console.size() && found < figures.size();
       ++k) {
    std::string seconds = figure_in(console[k], seconds_line);
    std::string rate = figure_in(console[k + 1], rate_line);
    // A pair counts only when both lines have their shape. Pairs fill the array from the front, so
    // any slots left empty are the last ones.
    if (!seconds.empty() && !rate.empty())
      figures[found++] = {std::move(seconds), std::move(rate)};
  }
  return figures;
}

Lines split_lines(const std::string &text) {
  Lines lines;
  std::size_t begin = 0;
  // Two line ends in a row give an empty line, and empty text gives no lines at all.
  for (std::size_t end; (end = text.find(line_end, begin)) != std::string::npos;
       begin = end + line_end.size())
    lines.push_back(text.substr(begin, end - begin));
  // Text that ends with a line end leaves begin at its size, so nothing is added. With LF, "a\nb"
  // gives "a" and "<unterminated> b".
  if (begin < text.size())
    lines.push_back("<unterminated> " + text.substr(begin));
  return lines;
}

std::string join_lines(const Lines &lines) {
  std::string text;
  for (const std::string &line : lines)
    text.append(line).append(line_end);
  return text;
}

} // namespace test_support
