#pragma once

// A section's table on a page: its columns in the order a narrow screen
// keeps in view, a name leading to its origin's row, the base's row in
// bold; a long table shows its top and bottom, and the whole of it folded
// away.

#include "report/document.hpp"

#include <string>

namespace complex32dynamic_stats {

std::string page_table(const Document &document, const DocumentTable &table);

} // namespace complex32dynamic_stats
