#include "report/page_markup.hpp"

#include "text/markup.hpp"

namespace complex32dynamic_stats {

std::string element(const std::string &name, const std::string &text,
                    const std::string &attributes) {
  return "<" + name + (attributes.empty() ? "" : " " + attributes) + ">" +
         xml_escaped(text) + "</" + name + ">";
}

std::string cell(const std::string &html, const std::string &cell_class) {
  return "<td" + (cell_class.empty() ? "" : " class=\"" + cell_class + "\"") +
         ">" + html + "</td>";
}

std::string anchor_of(std::size_t machine) {
  return "machine-" + std::to_string(machine);
}

// The machine's name, leading to its row of the machines' table.
std::string name_link(const RankReport &report, std::size_t machine) {
  return "<a href=\"#" + anchor_of(machine) + "\">" +
         html_name(report.machines[machine].name) + "</a>";
}

std::string count_text(std::size_t count, const char *one, const char *many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string folded(const std::string &summary, const std::string &html,
                   bool open) {
  return std::string(open ? "<details open>" : "<details>") + "<summary>" +
         xml_escaped(summary) + "</summary>\n" + html + "</details>\n";
}

std::string remarks(const std::vector<std::string> &lines,
                    const std::string &summary) {
  if (lines.empty())
    return "";
  std::string list = "<ul class=\"warning\">\n";
  for (const std::string &line : lines)
    list += element("li", line) + "\n";
  list += "</ul>\n";
  return lines.size() <= most_lines_shown ? list : folded(summary, list);
}

} // namespace complex32dynamic_stats
