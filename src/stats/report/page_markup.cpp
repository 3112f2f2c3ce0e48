/*
 * Small builders of HTML strings that the parts of the page share. element and remarks escape the
 * text they are given, as folded does its summary, while cell and the body of folded take finished
 * markup and insert it as it is. page_prose links names to machines through anchor_of, which
 * numbers a machine by its place in document.origins.
 */
#include "report/page_markup.hpp"

#include <algorithm>

#include "text/markup.hpp"
#include "text/name_text.hpp"

namespace complex32dynamic_stats {

std::string element(const std::string &name, const std::string &text,
                    const std::string &attributes) {
  // The attributes are inserted unescaped, so they must already be valid markup, such as
  // class="rule".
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
std::string count_text(std::size_t count, const char *one, const char *many) {
  // Zero takes the plural: 0 gives "0 machines", 1 gives "1 machine".
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string page_prose(const Document &document, const Prose &prose) {
  std::string html;
  for (const ProsePiece &piece : pieces_of(prose)) {
    if (!piece.name) {
      html += xml_escaped(piece.text);
      continue;
    }
    // A name becomes a link just when an origin without a role bears the same label; otherwise it
    // is written as escaped text. The first match wins, and its distance from the start is the
    // anchor's number, so the third origin is reached by "#machine-2". Reordering the origins
    // therefore changes the anchors.
    const Prose label = marked_name(piece.text);
    const auto origin =
        std::find_if(document.origins.begin(), document.origins.end(),
                     [&label](const Origin &one) {
                       return !one.role && one.label == label;
                     });
    html += origin == document.origins.end()
                ? xml_escaped(isolated_name(piece.text))
                : "<a href=\"#" +
                      anchor_of(static_cast<std::size_t>(
                          origin - document.origins.begin())) +
                      "\">" + html_name(piece.text) + "</a>";
  }
  return html;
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
