#pragma once

// A section's picture on the page: each row's figure with its interval,
// the base's in its colour and the reference as a dashed line, each row's
// name leading to its origin's row, and the key beneath.

#include "report/document.hpp"

#include <string>

namespace complex32dynamic_stats {

// Empty for a section without a picture.
std::string section_picture(const Document &document, const Section &section);

} // namespace complex32dynamic_stats
