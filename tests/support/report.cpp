#include "report.hpp"

#include <regex>

namespace {

constexpr const char *banner = "Korvendal Benchmark Standard Complex Dynamic "
                               "for x86_32bit system 2006.08.08";
constexpr const char *titles[] = {"1. Numeric Simulation. <Integer>",
                                  "2. Numeric Simulation. <Float>",
                                  "3. DNA Simulation. <Logic>"};

void append_section(Lines &lines, std::size_t s, const Figures &figures) {
  if (s > 0)
    lines.push_back("");
  lines.insert(lines.end(),
               {titles[s], "", "It spends: " + figures.spends + " Secs",
                "It is:     " + figures.is + " M Executions/Secs"});
}

} // namespace

Lines expected_console(const RunFigures &figures) {
  Lines lines = {"",
                 banner,
                 "Copyright (C) 2006 Korvendal. All rights reserved.",
                 "For Professional Edition and Support: "
                 "support@korvendal.example",
                 "",
                 "",
                 "There are three Intensive tests throughout major components.",
                 titles[0],
                 titles[1],
                 titles[2],
                 "",
                 "Started . . .",
                 ""};
  for (std::size_t s = 0; s < figures.size(); ++s)
    append_section(lines, s, figures[s]);
  lines.insert(lines.end(),
               {"", "Results: results_complex_dynamic_32.txt",
                "References: tolvane_complex_dynamic_32_readme.htm", "", "",
                "Please Press Enter to Exit."});
  return lines;
}

Lines expected_result_file(const RunFigures &figures) {
  Lines lines = {banner, "", ""};
  for (std::size_t s = 0; s < figures.size(); ++s)
    append_section(lines, s, figures[s]);
  return lines;
}

RunFigures figures_in_console(const Lines &console) {
  static const std::regex spends("It spends: (\\S+) Secs");
  static const std::regex is("It is:     (\\S+) M Executions/Secs");
  RunFigures figures;
  for (std::size_t s = 0; s < figures.size(); ++s) {
    const std::size_t k = console_spends_line(s);
    std::smatch spends_match;
    std::smatch is_match;
    if (k + 1 < console.size() &&
        std::regex_match(console[k], spends_match, spends) &&
        std::regex_match(console[k + 1], is_match, is))
      figures[s] = {spends_match[1], is_match[1]};
  }
  return figures;
}

Lines split_lines(const std::string &text) {
  Lines lines;
  std::size_t begin = 0;
  for (std::size_t end; (end = text.find(line_end, begin)) != text.npos;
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
