#pragma once

// A section's table on a page: its columns in the order a narrow screen
// keeps in view, a name leading to its origin's row, the base's row in
// bold; a long table shows its top and bottom, and the whole of it folded
// away.

#include "report/document.hpp"

#include <string>

namespace complex32dynamic_stats {

// whole: the fold's words for the whole table.
std::string page_table(const Document &document, const DocumentTable &table,
                       const std::string &whole);

} // namespace complex32dynamic_stats
