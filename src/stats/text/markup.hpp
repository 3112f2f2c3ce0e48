#pragma once

// Text inside SVG pictures and HTML pages, which come from names in files
// that anyone may have written.

#include <string>

namespace complex32dynamic_stats {

// The text with its markup characters escaped, and what XML cannot hold
// (control characters, bytes that are not UTF-8) as U+FFFD.
std::string xml_escaped(const std::string &text);

} // namespace complex32dynamic_stats
