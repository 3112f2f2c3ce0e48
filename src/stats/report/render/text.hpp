#pragma once

// Any document for a terminal: 80 columns, names escaped, and what the
// reader came for at the end, where the eye lands.

#include "report/document.hpp"

#include <string>

namespace complex32dynamic_stats {

std::string text_format(const Document &document);

} // namespace complex32dynamic_stats
