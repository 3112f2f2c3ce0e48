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

std::vector<std::string> ranking_note_texts(const RankReport &report,
                                            NameStyle style);

// How the overall ratio is made, naming the baseline.
std::string overall_rule_text(const RankReport &report, NameStyle style);

// How machines are found slower than their peers, with the settings and
// the number of comparisons of this ranking.
std::string peers_rule_text(const PeerReport &peers);

// One machine slower than its peers: "lab7: 0.830 [0.800, 0.860] of its 11
// peers (Intel Xeon Gold 6248, 40 logical processors)", then the tests
// slower on their own; or, when its overall figure is not, the tests that
// are and the overall figure with why it is not.
std::string slower_peer_text(const RankReport &report,
                             const PeerComparison &comparison, NameStyle style);

// The machines that have no peers to be compared with, and the groups whose
// machines ran different programs: one line each.
std::vector<std::string> unpeered_texts(const RankReport &report,
                                        NameStyle style);

// What the peers section says when it names no machine.
std::string no_slower_peer_text(const PeerReport &peers);

} // namespace complex32dynamic_stats
