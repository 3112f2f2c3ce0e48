#pragma once

// A document's pictures of the runs as one self-contained SVG picture: a
// panel each, a row in it for each origin drawn, labelled by the origin's
// role and name.

#include "report/document.hpp"

#include <string>

namespace complex32dynamic_stats {

std::string svg_picture(const Document &document);

} // namespace complex32dynamic_stats
