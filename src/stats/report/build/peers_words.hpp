#pragma once

// What the comparison of twins finds, in the reports' words: the rule, the
// machines slower than their peers and what the groups cannot tell.

#include "analyse/peers.hpp"
#include "analyse/rank.hpp"
#include "report/document.hpp"

#include <string>
#include <vector>

namespace complex32dynamic_stats {

// How machines are found slower than their peers, with the settings and
// the number of comparisons of this ranking; beside tables of verdicts
// against a baseline, what sets the two apart.
Prose peers_rule_text(const PeerReport &peers,
                      bool beside_baseline_tables = true);

// One machine slower than its peers: "lab7: 0.830 [0.800, 0.860] of its 11
// peers (Intel Xeon Gold 6248, 40 logical processors)", then the tests
// slower by the same rule.
Prose slower_peer_text(const RankReport &report,
                       const PeerComparison &comparison);

// The machines that have no peers to be compared with, the groups that
// cannot tell a small slowdown, and the groups whose machines ran
// different programs or were measured far apart: one line each.
std::vector<Prose> unpeered_texts(const RankReport &report);

// What the peers section says when it names no machine.
Prose no_slower_peer_text(const PeerReport &peers);

// The peers section: a line for each machine slower than its peers, or one
// saying that none is, then what unpeered_texts says.
std::vector<Prose> peer_lines(const RankReport &report);

} // namespace complex32dynamic_stats
