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

// A series' warnings, with the tests whose intervals are too wide in one
// text when there are more than one, for a line per machine.
std::vector<std::string> merged_warning_texts(const SeriesReport &report,
                                              NameStyle style);

std::vector<std::string> comparison_note_texts(const ComparisonNotes &notes,
                                               NameStyle style);

// "1 machine", "12 machines".
std::string count_text(std::size_t count, const char *one, const char *many);

// "no series from 2 of the 8 machines expected: node03, node05".
std::string missing_machines_text(const RankNotes &notes, NameStyle style);

// Up to a dozen of the ranking's machines by name, then how many more.
std::string names_text(const RankReport &report,
                       const std::vector<std::size_t> &machines,
                       NameStyle style);

std::vector<std::string> ranking_note_texts(const RankReport &report,
                                            NameStyle style);

// How the overall ratio is made, naming the baseline.
std::string overall_rule_text(const RankReport &report, NameStyle style);

} // namespace complex32dynamic_stats
