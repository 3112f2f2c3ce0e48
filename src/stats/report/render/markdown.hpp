#pragma once

// Any document as markdown: what the reader came for first, every table
// whole, names escaped so that none adds a cell.

#include "report/document.hpp"

#include <string>

namespace complex32dynamic_stats {

std::string markdown_format(const Document &document);

} // namespace complex32dynamic_stats
