#pragma once

// The page's section on the machines: their warnings, each under its name,
// a compact table of what each series records of its machine, and the rest
// of it folded away.

#include "analyse/rank.hpp"
#include "report/document.hpp"

#include <string>

namespace complex32dynamic_stats {

// Its warnings come from the document.
std::string machines_section(const RankReport &report,
                             const Document &document);

} // namespace complex32dynamic_stats
