#pragma once

// The parts of the reports' records that more than one verb gives
// programs: a series' context and the bootstrap's settings.

#include "analyse/analysis.hpp"
#include "model/series.hpp"
#include "report/document.hpp"

namespace complex32dynamic_stats {

// Each field of the context by its report key; null for a folder of
// result files, which records none.
Record context_record(const Series &series);

Record bootstrap_record();

} // namespace complex32dynamic_stats
