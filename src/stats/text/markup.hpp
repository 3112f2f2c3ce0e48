#pragma once

// Text inside SVG pictures and HTML pages, which come from names in files
// that anyone may have written.

#include <string>

namespace complex32dynamic_stats {

// The text with its markup characters escaped, and what XML 1.0 cannot
// hold (control characters, U+FFFE and U+FFFF, bytes that are not UTF-8)
// and what an HTML page must not (DEL and the C1 controls) as U+FFFD.
std::string xml_escaped(const std::string &text);

// A name in SVG text, where it may sit beside figures: escaped and
// isolated (see isolated_name).
std::string svg_name(const std::string &name);

// A name within a line of an HTML page: escaped, in a <bdi> element, which
// isolates it. A name that is all of a block, such as a cell or a heading,
// needs none: a block is a paragraph of its own.
std::string html_name(const std::string &name);

} // namespace complex32dynamic_stats
