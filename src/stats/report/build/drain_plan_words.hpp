#pragma once

// What a drain plan says in words: why each node is drained or held, the
// reason Slurm keeps for a drained node, and why each file of the results
// was left out. A node's reason holds no byte that a series or a file's
// name brought in, only the plan's words, listed node names and figures,
// so that every line of the plan in CSV is one row.

#include "analyse/drain_plan.hpp"
#include "analyse/vouching.hpp"
#include "report/document.hpp"

#include <string>

namespace complex32dynamic_stats {

// The word programs read for each reason, and for each kind of left out:
// its text may change, these words do not.
const char *node_reason_key(NodeReason reason);
const char *distrust_key(Distrust why);

// The reason scontrol keeps for the node, as sinfo -R shows it:
// "complex32dynamic: 0.83 [0.80, 0.86] of 6 peers"; empty for a node not
// compared with peers.
std::string slurm_reason(const NodePlan &node);

// Why the node is drained (the reason Slurm keeps) or held, with its
// figures where it has them.
Prose node_reason_text(const DrainPlan &plan, const NodePlan &node);

// The file by its path and why it was left out, in the words of the rules.
Prose left_out_text(const LeftOut &left_out, const Vouching &rules);

// Which series take part, in one paragraph, with the dates of this plan.
Prose vouching_rule_text(const Vouching &rules);
// What a slower node is held for, and the share, in one paragraph.
Prose drain_rule_text(const DrainPlan &plan);

} // namespace complex32dynamic_stats
