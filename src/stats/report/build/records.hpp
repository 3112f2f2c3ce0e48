#pragma once

// The parts of the reports' records that more than one verb gives
// programs: a series' context, the bootstrap's settings and a comparison.

#include "analyse/analysis.hpp"
#include "model/series.hpp"
#include "report/build/cells.hpp"
#include "report/document.hpp"

namespace complex32dynamic_stats {

// Each field of the context by its report key; null for a folder of
// result files, which records none.
Record context_record(const Series &series);

Record bootstrap_record();

// The ratio, its interval, p and verdict.
std::vector<Field> comparison_fields(const Against &against);

} // namespace complex32dynamic_stats
