#include "report/render/html_page.hpp"

#include "report/render/page/markup.hpp"
#include "report/render/page/origins.hpp"
#include "report/render/page/pictures.hpp"
#include "report/render/page/tables.hpp"
#include "text/markup.hpp"
#include "text/name_text.hpp"

namespace complex32dynamic_stats {

namespace {

// The words of the document with its names written for a page.
std::string page_text(const Prose &prose) {
  return written(prose, isolated_name);
}

// A section of lines alone: a list of its items, or its one sentence.
std::string lines_section(const Document &document, const Section &section) {
  std::string html = "<h2 id=\"" + section.key + "\">" +
                     page_prose(document, section.title) + "</h2>\n";
  if (!section.itemised) {
    for (const Prose &line : section.lines)
      html += "<p>" + page_prose(document, line) + "</p>";
    return html;
  }
  std::string lines = "<ul>\n";
  for (const Prose &line : section.lines)
    lines += "<li>" + page_prose(document, line) + "</li>\n";
  lines += "</ul>\n";
  const std::size_t count = section.lines.size();
  return html + (count <= most_lines_shown
                     ? lines
                     : folded(page_text(section.title) + " (" +
                                  std::to_string(count) + ")",
                              lines, true));
}

// The facts, then what the reader came for: each headline table, then each
// headline without one, beside the picture of the first table.
std::string first_screen(const Document &document) {
  std::string html =
      "<p class=\"facts\">" + page_prose(document, document.facts) + "</p>\n";
  const Section *pictured = nullptr;
  std::string column;
  for (const bool tabled : {true, false})
    for (const Section &section : document.sections) {
      if (!section.headline || section.table.has_value() != tabled)
        continue;
      if (!tabled) {
        column += lines_section(document, section);
        continue;
      }
      column += "<h2 id=\"" + section.key + "\">" +
                xml_escaped(page_text(section.title)) + "</h2>\n" +
                page_table(document, *section.table);
      if (pictured == nullptr)
        pictured = &section;
    }
  html += "<div class=\"pair\">\n<div>\n" + column + "</div>\n";
  if (pictured != nullptr)
    html += section_picture(document, *pictured);
  return html + "</div>\n";
}

// How to read the page: the unit and the rules, the marks' footnotes, then
// the notes.
std::string rules(const Document &document) {
  auto rule = [](const std::string &text) {
    return prose_element("p", text, "class=\"rule\"") + "\n";
  };
  std::string html = rule(page_text(document.unit));
  for (const Prose &explanation : document.explanations)
    html += rule(page_text(explanation));
  for (const Prose &note : document.footnotes)
    html += rule(page_text(note));
  std::vector<std::string> notes;
  for (const Prose &note : document.notes)
    notes.push_back(page_text(note));
  return html + remarks(notes, page_text(document.notes_summary));
}

// Every table that is not a headline, each beside its picture.
std::string other_sections(const Document &document) {
  std::string html;
  for (const Section &section : document.sections) {
    if (section.headline || !section.table)
      continue;
    html += "<h2 id=\"" + document.section_key_heading + "-" + section.key +
            "\">" + xml_escaped(page_text(section.title)) + "</h2>\n";
    html += "<div class=\"pair\">\n<div class=\"tables\">\n" +
            page_table(document, *section.table) + "</div>\n" +
            section_picture(document, section) + "</div>\n";
  }
  return html;
}

} // namespace

std::string html_page(const Document &document) {
  const std::string title = page_text(document.title);
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta "
         "charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, "
         "initial-scale=1\">\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
         "'none'; style-src 'unsafe-inline'\">\n" +
         element("title", title) + "\n<style>" + style_sheet() +
         "</style>\n</head>\n<body>\n" + element("h1", title) + "\n" +
         first_screen(document) + rules(document) + other_sections(document) +
         origins_section(document) + "</body>\n</html>\n";
}

} // namespace complex32dynamic_stats
