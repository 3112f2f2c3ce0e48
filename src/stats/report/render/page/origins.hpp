#pragma once

// The page's section on the document's origins, such as the machines of a
// ranking: their warnings, each under its name, a compact table of what each
// series records of its machine, and the rest of it folded away.

#include "report/document.hpp"

#include <string>

namespace complex32dynamic_stats {

std::string origins_section(const Document &document);

} // namespace complex32dynamic_stats
