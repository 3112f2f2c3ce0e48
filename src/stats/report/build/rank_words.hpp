#pragma once

// What a ranking says in words beside its tables: how its ratios are made
// and read, its notes, each machine's warnings in a line for a terminal,
// and where to ask for more runs. Each is prose, its names marked.

#include "analyse/rank.hpp"
#include "report/document.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

// How a ranking's ratios and verdicts read, naming its baseline.
Prose ranking_ratio_line(const RankReport &report);
// How the overall ratio is made, naming the baseline.
Prose overall_rule_text(const RankReport &report);
std::vector<std::string> ranking_coverage_notes(const RankReport &report);

// Up to a dozen of the ranking's machines by name, then how many more.
Prose names_text(const RankReport &report,
                 const std::vector<std::size_t> &machines);

// "no series from 2 of the 8 machines expected: node03, node05".
Prose missing_machines_text(const RankNotes &notes);

std::vector<Prose> ranking_note_texts(const RankReport &report);

// Each machine's warnings, one line per machine with warnings, for a terminal:
// at most most_warning_lines, then how many more and where all of them are.
std::vector<Prose> grouped_ranking_warnings(const RankReport &report);
inline constexpr std::size_t most_warning_lines = 8;

// Where a warning asks for more runs: how to ask for them, from run and
// from the fleet's playbook.
std::vector<Prose> runs_hint(const RankReport &report);

} // namespace complex32dynamic_stats
