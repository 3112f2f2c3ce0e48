#pragma once

// compare's report: BASE and NEW, and test by test how NEW stands against
// BASE, as one document for every format.

#include "analyse/analysis.hpp"
#include "report/document.hpp"

namespace complex32dynamic_stats {

Document compare_document(const ComparisonReport &report);

} // namespace complex32dynamic_stats
