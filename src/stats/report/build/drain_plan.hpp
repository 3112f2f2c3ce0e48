#pragma once

// drain-plan's report: for each node listed, drain or hold with why, and
// the files of the results left out, as one document for every format.

#include "analyse/drain_plan.hpp"
#include "analyse/vouching.hpp"
#include "report/document.hpp"

#include <string>

namespace complex32dynamic_stats {

// The plan of the results folder, whose series were vouched for by the
// rules.
Document drain_plan_document(const DrainPlan &plan, const std::string &results,
                             const Vouching &rules);

} // namespace complex32dynamic_stats
