#pragma once

// rank's report: the machines read, the peers found slower, the overall
// ranking and each test's, as one document for every format.

#include "analyse/rank.hpp"
#include "report/document.hpp"

namespace complex32dynamic_stats {

Document rank_document(const RankReport &report);

// What programs read of it, its notes and warnings the document's, the
// ranking's rows taken from the document's sections: the peers section
// first, then the overall ranking, then each test's.
Record rank_record(const RankReport &report, const Document &document);
inline constexpr std::size_t overall_section_index = 1;
inline constexpr std::size_t first_test_section_index = 2;

} // namespace complex32dynamic_stats
