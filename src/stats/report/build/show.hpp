#pragma once

// show's report: each series' figures, test by test, as one document for
// every format.

#include "analyse/analysis.hpp"
#include "report/document.hpp"

#include <vector>

namespace complex32dynamic_stats {

Document show_document(const std::vector<SeriesReport> &reports);

} // namespace complex32dynamic_stats
