#include "report.hpp"

#include <regex>

namespace test_support {

namespace {

constexpr const char *banner = "Korvendal Benchmark Standard Complex Dynamic "
                               "for x86_32bit system 2006.08.08";
constexpr const char *titles[] = {"1. Numeric Simulation. <Integer>",
                                  "2. Numeric Simulation. <Float>",
                                  "3. DNA Simulation. <Logic>"};

// The report up to the measured interval of section `last`, and to the end
// of the run if `last` is past the sections.
RunDescription describe_run_until(std::size_t last, const RunFigures &figures) {
  RunDescription run = {
      {Destination::console,
       {"", banner, "Copyright (C) 2006 Korvendal. All rights reserved.",
        "For Professional Edition and Support: support@korvendal.example", ""}},
      {Destination::file, {banner, "", ""}},
      {Destination::console,
       {"", "There are three Intensive tests throughout major components.",
        titles[0], titles[1], titles[2], "", "Started . . .", ""}},
  };
  for (std::size_t s = 0; s < figures.size(); ++s) {
    // The opening ends with an empty line, which the first heading shares.
    Lines heading = {titles[s], ""};
    if (s > 0)
      heading.insert(heading.begin(), "");
    run.push_back({Destination::both, heading});
    if (s == last)
      return run;
    run.push_back({Destination::both,
                   {"It spends: " + figures[s].seconds + " Secs",
                    "It is:     " + figures[s].rate + " M Executions/Secs"}});
  }
  run.push_back({Destination::console,
                 {"", "Results: results_complex_dynamic_32.txt",
                  "References: tolvane_complex_dynamic_32_readme.htm", "", "",
                  "Please Press Enter to Exit."}});
  return run;
}

Lines lines_to(Destination destination, const RunDescription &run) {
  Lines lines;
  for (const Block &block : run)
    if (block.destination == destination ||
        block.destination == Destination::both)
      lines.insert(lines.end(), block.lines.begin(), block.lines.end());
  return lines;
}

} // namespace

RunDescription describe_run(const RunFigures &figures) {
  return describe_run_until(figures.size(), figures);
}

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

RunFigures figures_in_console(const Lines &console) {
  static const std::regex seconds("It spends: (\\S+) Secs");
  static const std::regex rate("It is:     (\\S+) M Executions/Secs");
  RunFigures figures;
  std::size_t found = 0;
  for (std::size_t k = 0; k + 1 < console.size() && found < figures.size();
       ++k) {
    std::smatch seconds_match;
    std::smatch rate_match;
    if (std::regex_match(console[k], seconds_match, seconds) &&
        std::regex_match(console[k + 1], rate_match, rate))
      figures[found++] = {seconds_match[1], rate_match[1]};
  }
  return figures;
}

Lines split_lines(const std::string &text) {
  Lines lines;
  std::size_t begin = 0;
  for (std::size_t end; (end = text.find(line_end, begin)) != std::string::npos;
       begin = end + line_end.size())
    lines.push_back(text.substr(begin, end - begin));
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
