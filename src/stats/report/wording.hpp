#pragma once

// What the analysis finds, in the reports' words: verdicts, the warnings
// of a series and the notes of a comparison or a ranking.

#include "analyse/analysis.hpp"
#include "analyse/rank.hpp"
#include "text/name_text.hpp"

#include <string>
#include <vector>

namespace complex32dynamic_stats {

const char *verdict_text(Verdict verdict);

// What these say of a series' names and machine, such as a CPU governor,
// is written in the style of the report's format.

// Without the series' name, which the reader puts before it.
std::string warning_text(const Warning &warning, NameStyle style);

std::vector<std::string> comparison_note_texts(const ComparisonNotes &notes,
                                               NameStyle style);

std::vector<std::string> ranking_note_texts(const RankReport &report,
                                            NameStyle style);

} // namespace complex32dynamic_stats
