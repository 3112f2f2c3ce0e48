/*
 * Builds the whole ranking page as one string. rank_html turns the report into a Document once,
 * and the helpers take their sections from it by fixed index: the overall ranking, the peers, then
 * one section per test. The report itself is consulted here just to learn whether there are slower
 * machines or peer groups. Names in prose that should link to a machine go through page_prose;
 * other words go through page_text and are escaped afterwards.
 */
#include "report/html_page.hpp"

#include "report/contents.hpp"
#include "report/page_machines.hpp"
#include "report/page_markup.hpp"
#include "report/page_pictures.hpp"
#include "report/page_tables.hpp"
#include "report/rank_document.hpp"
#include "report/wording.hpp"
#include "text/markup.hpp"
#include "text/name_text.hpp"

namespace complex32dynamic_stats {

namespace {

// Each machine slower than its peers, its name leading to its row; or the
// sentence that says none is.
std::string peers_section(const RankReport &report, const Document &document) {
  const Section &section = document.sections[peers_section_index];
  std::string html = "<h2 id=\"" + section.key + "\">" +
                     page_prose(document, section.title) + "</h2>\n";
  // With no slower machine, the first line of the section is the sentence that says so. The
  // section must hold that line, since front() on an empty vector is undefined.
  if (report.peers.slower.empty())
    return html + "<p>" + page_prose(document, section.lines.front()) + "</p>";
  std::string lines = "<ul>\n";
  for (const Prose &line : section.lines)
    lines += "<li>" + page_prose(document, line) + "</li>\n";
  lines += "</ul>\n";
  const std::size_t count = section.lines.size();
  // Up to most_lines_shown lines stand as a plain list. One more and the list goes into a details
  // element that starts open, its summary beginning with the count.
  return html + (count <= most_lines_shown
                     ? lines
                     : folded(count_text(count, "machine", "machines") +
                                  " slower than their peers",
                              lines, true));
}

// The words of the document with its names written for a page.
std::string page_text(const Prose &prose) {
  // The result is plain text, not markup. Callers pass it through xml_escaped, or to element or
  // remarks, which escape it themselves.
  return written(prose, isolated_name);
}

std::string whole_ranking(const Section &section, std::size_t machines) {
  return "The whole " + section.key + " ranking, " +
         count_text(machines, "machine", "machines");
}

// The facts, then the overall ranking and the machines slower than their
// peers beside the picture of the overall ratios.
std::string first_screen(const RankReport &report, const Document &document) {
  // The section's table is dereferenced below without a check, so the overall section must have
  // one.
  const Section &overall = document.sections[overall_section_index];
  std::string html =
      "<p class=\"facts\">" + page_prose(document, document.facts) + "</p>\n";
  html += "<div class=\"pair\">\n<div>\n<h2 id=\"" + overall.key + "\">" +
          xml_escaped(page_text(overall.title)) + "</h2>\n" +
          page_table(document, *overall.table,
                     whole_ranking(overall, document.origins.size())) +
          peers_section(report, document) + "</div>\n" +
          section_picture(document, overall) + "</div>\n";
  return html;
}

// How to read the page: the overall rule, the peers' where there are
// peers, the unit with the ratio's rule, and the marks' footnotes.
std::string rules(const RankReport &report, const Document &document) {
  // element escapes its text, so a rule takes plain text; markup passed here would show its tags
  // to the reader.
  auto rule = [](const std::string &text) {
    return element("p", text, "class=\"rule\"") + "\n";
  };
  std::string html = rule(page_text(document.explanations[overall_rule_index]));
  if (!report.peers.groups.empty())
    html += rule(page_text(document.explanations[peers_rule_index]));
  html += rule(page_text(document.unit) + " " +
               page_text(document.explanations[ratio_rule_index]));
  for (const Prose &note : document.footnotes)
    html += rule(page_text(note));
  std::vector<std::string> notes;
  for (const Prose &note : document.notes)
    notes.push_back(page_text(note));
  return html + remarks(notes, "Notes on the ranking");
}

std::string test_sections(const Document &document) {
  std::string html;
  for (std::size_t test = 0; test < test_count; ++test) {
    // The tests' sections lie one after another from first_test_section_index, so the document
    // must hold test_count of them there, each with a table. The id puts the heading before the
    // key: heading "test" and key "add" would give "test-add", which keeps it apart from the bare
    // keys that the overall and peers sections use as ids.
    const Section &section = document.sections[first_test_section_index + test];
    html += "<h2 id=\"" + document.section_key_heading + "-" + section.key +
            "\">" + xml_escaped(page_text(section.title)) + "</h2>\n";
    html += "<div class=\"pair\">\n<div class=\"tables\">\n" +
            page_table(document, *section.table,
                       whole_ranking(section, document.origins.size())) +
            "</div>\n" + section_picture(document, section) + "</div>\n";
  }
  return html;
}

} // namespace

std::string rank_html(const RankReport &report) {
  const Document document = rank_document(report);
  const std::string title = page_text(document.title);
  // The policy lets the browser apply inline styles and load nothing else. A script, a web font or
  // an image file added to the page would be blocked until the policy names it, which is why the
  // style sheet is written into the head.
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta "
         "charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, "
         "initial-scale=1\">\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
         "'none'; style-src 'unsafe-inline'\">\n" +
         element("title", title) + "\n<style>" + style_sheet() +
         "</style>\n</head>\n<body>\n" + element("h1", title) + "\n" +
         first_screen(report, document) + rules(report, document) +
         test_sections(document) + machines_section(document) +
         "</body>\n</html>\n";
}

} // namespace complex32dynamic_stats
