/*
 * Builds the small pieces of HTML that the rest of the page is put together from, as plain
 * strings. Escaping is split by parameter: text handed to element, prose_element, page_prose and
 * remarks, and the summary of a fold, is escaped here, while cell and the body of a fold take
 * finished markup as it is. Text that may name options is escaped first and wrapped in spans
 * afterwards, since the other order would escape the spans too.
 */
#include "report/render/page/markup.hpp"

#include <algorithm>
#include <cctype>

#include "text/markup.hpp"
#include "text/name_text.hpp"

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

// With "machine" as the singular, origin 3 gives "machine-3". context_table writes the same text
// as the row's id, so links and rows must both get it from here.
std::string anchor_of(const Document &document, std::size_t origin) {
  return document.origins_called.one + "-" + std::to_string(origin);
}

namespace {

// Each option of the tool, such as --slower-by, kept on one line: a browser
// would break it after its dashes, where no one reads an option.
std::string options_kept_whole(const std::string &html) {
  // In "use --a-b now" the dashes are found at 4 after a space, the scan runs to 9, and "--a-b"
  // goes into a span. In "a--b" they follow a letter, so the text is copied past them and the
  // search goes on at "b". Both branches move the position on by at least two, or to the end.
  std::string kept;
  std::size_t at = 0;
  while (at < html.size()) {
    const std::size_t dashes = html.find("--", at);
    const bool starts_word =
        dashes != std::string::npos &&
        (dashes == 0 || html[dashes - 1] == ' ' || html[dashes - 1] == '(');
    if (!starts_word) {
      const std::size_t end =
          dashes == std::string::npos ? html.size() : dashes + 2;
      kept.append(html, at, end - at);
      at = end;
      continue;
    }
    std::size_t end = dashes + 2;
    // The cast keeps bytes above 127, as in UTF-8 text, from reaching isalnum as negative numbers,
    // for which it is undefined.
    while (end < html.size() &&
           (std::isalnum(static_cast<unsigned char>(html[end])) != 0 ||
            html[end] == '-'))
      ++end;
    kept.append(html, at, dashes - at);
    kept += "<span class=\"option\">" + html.substr(dashes, end - dashes) +
            "</span>";
    at = end;
  }
  return kept;
}

} // namespace

std::string prose_element(const std::string &name, const std::string &text,
                          const std::string &attributes) {
  return "<" + name + (attributes.empty() ? "" : " " + attributes) + ">" +
         options_kept_whole(xml_escaped(text)) + "</" + name + ">";
}

std::string page_prose(const Document &document, const Prose &prose) {
  std::string html;
  for (const ProsePiece &piece : pieces_of(prose)) {
    if (!piece.name) {
      html += options_kept_whole(xml_escaped(piece.text));
      continue;
    }
    const Prose label = marked_name(piece.text);
    // Origins with a role are passed over, so a name that only such an origin bears is written
    // without a link.
    const auto origin =
        std::find_if(document.origins.begin(), document.origins.end(),
                     [&label](const Origin &one) {
                       return !one.role && one.label == label;
                     });
    html +=
        origin == document.origins.end()
            ? xml_escaped(isolated_name(piece.text))
            : "<a href=\"#" +
                  anchor_of(document, static_cast<std::size_t>(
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
    list += prose_element("li", line) + "\n";
  list += "</ul>\n";
  // Six lines still stand open; the seventh puts the whole list under the fold.
  return lines.size() <= most_lines_shown ? list : folded(summary, list);
}

} // namespace complex32dynamic_stats
