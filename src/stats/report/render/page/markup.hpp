#pragma once

// What the parts of the page share: its style sheet, elements and cells,
// the anchors of the origins' rows and the folds that keep a long list or
// table from pushing the rest off the screen.

#include "report/document.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

// A table longer than this shows its top and bottom, and the whole of it
// one click away.
inline constexpr std::size_t most_rows_shown = 12;
inline constexpr std::size_t top_and_bottom_rows = 5;
// More notes or warnings than this are folded away.
inline constexpr std::size_t most_lines_shown = 6;

std::string style_sheet();

// The element around the text, escaped.
std::string element(const std::string &name, const std::string &text,
                    const std::string &attributes = "");
// The same for a text that may name the tool's options, each kept on one
// line.
std::string prose_element(const std::string &name, const std::string &text,
                          const std::string &attributes = "");
// A cell of markup already made.
std::string cell(const std::string &html, const std::string &cell_class = "");

// Where an origin's row of the origins' table is.
std::string anchor_of(const Document &document, std::size_t origin);

// The prose escaped, each name of one of the document's origins leading to
// its row of the origins' table, any other isolated.
std::string page_prose(const Document &document, const Prose &prose);

std::string folded(const std::string &summary, const std::string &html,
                   bool open = false);

// Where notes and warnings go: under a fold when there are many, so that
// they do not push the tables off the page.
std::string remarks(const std::vector<std::string> &lines,
                    const std::string &summary);

} // namespace complex32dynamic_stats
