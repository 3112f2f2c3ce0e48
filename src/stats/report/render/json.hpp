#pragma once

// Any document's record as JSON, each figure exact.

#include "report/document.hpp"

#include <string>

namespace complex32dynamic_stats {

std::string json_format(const Document &document);

} // namespace complex32dynamic_stats
