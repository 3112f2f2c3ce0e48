#pragma once

// rank's report: the machines read, the peers found slower, the overall
// ranking and each test's, as one document for every format.

#include "analyse/rank.hpp"
#include "report/document.hpp"

namespace complex32dynamic_stats {

Document rank_document(const RankReport &report);

// The key of the overall ranking's section; each test's is its name.
inline constexpr const char *overall_key = "overall";

// What programs read of it, its notes and warnings the document's, the
// ranking's rows taken from the document's sections by their keys: the
// overall ranking's, "overall", and each test's, its name.
Record rank_record(const RankReport &report, const Document &document);

} // namespace complex32dynamic_stats
