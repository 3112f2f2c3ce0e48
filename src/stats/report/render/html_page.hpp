#pragma once

// A document as one self-contained HTML page, readable on a phone and a
// desktop: its headlines first (the tables beside the picture of the
// first), how to read it, its other tables each beside its picture, then
// each series' context.

#include "report/document.hpp"

#include <string>

namespace complex32dynamic_stats {

std::string html_page(const Document &document);

} // namespace complex32dynamic_stats
