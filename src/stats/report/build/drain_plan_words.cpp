/*
 * Puts the plan's decisions into words: short fixed keys for programs and sentences for readers.
 * node_reason_text picks the sentence for a node and draws on slurm_reason for its figures,
 * held_by_text for unreliable peers, unpeered_text for missing ones and distrust_words for a file
 * left out, a phrase that left_out_text also builds on. A reason must come with the part of the
 * plan it speaks of, as that part is read without a check: a machine for stale, an entry of
 * left_out for left_out, a ranking for unreliable_peers. The two rule texts state in full the
 * conditions behind these decisions.
 */
#include "report/build/drain_plan_words.hpp"

#include "analyse/dates.hpp"
#include "report/words.hpp"
#include "text/number_text.hpp"

#include <algorithm>
#include <variant>

namespace complex32dynamic_stats {

namespace {

// Why a file of a node was left out, in a few words after its name.
std::string distrust_words(Distrust why) {
  // The switches on these enumerations have no default, so a compiler that warns about unhandled
  // enumerators can point out a new one. Each phrase must read well after a file's name and a
  // colon.
  switch (why) {
  case Distrust::folder:
    return "a folder";
  case Distrust::not_a_node:
    return "not named NODE.json for a node of the list";
  case Distrust::link:
    return "a link";
  case Distrust::not_a_file:
    return "not a regular file";
  case Distrust::other_owner:
    return "owned by another user than the one running the plan";
  case Distrust::unreadable:
    return "cannot be read";
  case Distrust::not_a_series:
    return "not a series file";
  case Distrust::modified_before_since:
    return "modified before --since";
  case Distrust::no_date:
    return "records no date";
  case Distrust::dated_before_since:
    return "dated before --since";
  case Distrust::dated_after_now:
    return "dated after now";
  case Distrust::other_name:
    return "records another machine's name";
  case Distrust::other_program:
    return "ran another program file";
  }
  return "";
}

std::string share_text(const DrainPlan &plan) {
  return std::to_string(plan.settings.most_share) + " %";
}

// The warnings that make a series unreliable, one text.
Prose unreliable_text(const SeriesReport &report) {
  Prose text;
  for (const Warning &warning : report.warnings) {
    // A clock that varies is worth a warning but does not make a series unreliable, so it is not
    // given as a cause for holding a node.
    if (std::holds_alternative<VaryingClock>(warning))
      continue;
    // A wide interval counts when runs_needed is 0, meaning that more runs would not narrow it.
    // With, say, 40 runs needed it is passed over. drain_rule_text tells readers the same, so the
    // two must agree.
    if (const auto *wide = std::get_if<WideInterval>(&warning);
        wide != nullptr && wide->runs_needed != 0)
      continue;
    text += (text.empty() ? "" : "; ") + warning_text(warning);
  }
  return text;
}

Prose held_by_text(const DrainPlan &plan, const NodePlan &node) {
  Prose text = "the series of peers it is measured against are unreliable: ";
  // Names each peer with its own causes in brackets, as in "A (cause; cause), B (cause)":
  // semicolons part the warnings of one series and commas the series.
  for (std::size_t k = 0; k < node.held_by.size(); ++k) {
    const RankedMachine &peer = plan.ranking->machines[node.held_by[k]];
    text += (k == 0 ? "" : ", ") + marked_name(peer.name) + " (" +
            unreliable_text(peer.report) + ")";
  }
  return text + "; measure them again";
}

std::string unpeered_text(Unpeered why) {
  switch (why) {
  case Unpeered::unknown_processor:
    return "its series records no processor or no processor count";
  case Unpeered::too_few_runs:
    return "its series of one run has no uncertainty of its own to measure";
  // Shares the last return, which takes its number from smallest_peer_group, so that the text
  // follows the constant.
  case Unpeered::too_few_peers:
    break;
  }
  return "fewer than " + std::to_string(smallest_peer_group) +
         " nodes of its processor and processor count";
}

} // namespace

// These strings are the values of the "why" column for programs, so changing one changes what
// scripts must match, while the sentences can be reworded freely. They are literals, and the
// pointer stays valid for the whole run.
const char *node_reason_key(NodeReason reason) {
  switch (reason) {
  case NodeReason::slower:
    return "slower";
  case NodeReason::out_of_service:
    return "out_of_service";
  case NodeReason::unreliable_peers:
    return "unreliable_peers";
  case NodeReason::stale:
    return "stale";
  case NodeReason::different_programs:
    return "different_programs";
  case NodeReason::most_share:
    return "most_share";
  case NodeReason::not_slower:
    return "not_slower";
  case NodeReason::no_peers:
    return "no_peers";
  case NodeReason::left_out:
    return "left_out";
  case NodeReason::no_series:
    break;
  }
  return "no_series";
}

// Goes into the record beside the sentence of left_out_text, and is as fixed as the keys of
// node_reason_key.
const char *distrust_key(Distrust why) {
  switch (why) {
  case Distrust::folder:
    return "folder";
  case Distrust::not_a_node:
    return "not_a_node";
  case Distrust::link:
    return "link";
  case Distrust::not_a_file:
    return "not_a_file";
  case Distrust::other_owner:
    return "other_owner";
  case Distrust::unreadable:
    return "unreadable";
  case Distrust::not_a_series:
    return "not_a_series";
  case Distrust::modified_before_since:
    return "modified_before_since";
  case Distrust::no_date:
    return "no_date";
  case Distrust::dated_before_since:
    return "dated_before_since";
  case Distrust::dated_after_now:
    return "dated_after_now";
  case Distrust::other_name:
    return "other_name";
  case Distrust::other_program:
    break;
  }
  return "other_program";
}

std::string slurm_reason(const NodePlan &node) {
  if (!node.comparison)
    return "";
  const PeerFigure &figure = node.comparison->overall;
  return "complex32dynamic: " + fixed_text(figure.ratio, 2) + " [" +
         fixed_text(figure.ratio_interval.low, 2) + ", " +
         fixed_text(figure.ratio_interval.high, 2) + "] of " +
         std::to_string(node.peers) + " peers";
}

Prose node_reason_text(const DrainPlan &plan, const NodePlan &node) {
  const std::string figures = " (" + slurm_reason(node) + ")";
  const std::string node_file = marked_name(node.node + ".json");
  switch (node.reason) {
  case NodeReason::slower:
    // The figures are the whole reason here, so they stand without the brackets that the other
    // reasons put around them.
    return slurm_reason(node);
  case NodeReason::out_of_service:
    return "is drained or down already" + figures;
  case NodeReason::unreliable_peers:
    return held_by_text(plan, node) + figures;
  case NodeReason::stale: {
    // The newest date is sought among all the plan's series, not just those of the node's group.
    // node.machine is the position of the node's own date in the same list, and the first ten
    // characters of a date's text keep the day.
    std::int64_t newest = 0;
    for (const std::int64_t date : plan.dates)
      newest = std::max(newest, date);
    return "was measured on " +
           utc_date_text(plan.dates[*node.machine]).substr(0, 10) +
           ", more than a day before the newest series (" +
           utc_date_text(newest).substr(0, 10) + "): measure it again" +
           figures;
  }
  case NodeReason::different_programs:
    return "ran another program file than some of its peers; measure them "
           "all with one" +
           figures;
  case NodeReason::most_share:
    // The 1 is this node itself, on top of those already out and those the plan drains. With 2
    // out, 3 to drain and 50 nodes listed, it would make 6, more than a share of 10 %, which is 5.
    return "would make " +
           std::to_string(plan.out_of_service + plan.drains + 1) + " of the " +
           std::to_string(plan.nodes.size()) + " nodes drained, more than " +
           share_text(plan) + figures;
  case NodeReason::not_slower:
    return "not slower than its peers" + figures;
  case NodeReason::no_peers:
    return "no peers to be compared with: " + unpeered_text(node.unpeered);
  // Here node.left_out is a position in plan.left_out, from which the file's cause is taken.
  case NodeReason::left_out:
    // The words of why are a phrase of their own ("a link", "ran another
    // program file"), after a colon.
    return "no series vouched for: its " + node_file + ": " +
           distrust_words(plan.left_out[*node.left_out].why);
  case NodeReason::no_series:
    break;
  }
  return "no series: no " + node_file + " in the results";
}

Prose left_out_text(const LeftOut &left_out, const Vouching &rules) {
  // The beginning that most causes share; those that need other words build their own text from
  // the path.
  Prose text = marked_name(left_out.path) + ": " + distrust_words(left_out.why);
  const std::string since = utc_date_text(rules.since);
  const Prose detail = marked_name(left_out.detail);
  switch (left_out.why) {
  case Distrust::link:
    // Says more exactly what the shorter phrase in a node's reason calls "a link".
    return marked_name(left_out.path) + ": a symbolic link";
  case Distrust::other_owner:
  case Distrust::unreadable:
    // The detail may be missing, and then no colon is left hanging at the end.
    return left_out.detail.empty() ? text : text + ": " + detail;
  case Distrust::not_a_series:
    // The reader's words begin with these.
    return left_out.detail.empty() ? text
                                   : marked_name(left_out.path) + ": " + detail;
  case Distrust::modified_before_since:
    return text + " (" + detail + ", before " + since + ")";
  case Distrust::no_date:
  case Distrust::dated_before_since:
    // Both show the detail, but a series without a date has nothing to set against --since, so its
    // bracket closes at once.
    return text + " (" + detail +
           (left_out.why == Distrust::no_date ? ")"
                                              : ", before " + since + ")");
  case Distrust::dated_after_now:
    // A date somewhat after now is still accepted, to allow for clocks that differ, so the text
    // names the allowance too. The division gives whole minutes: 300 seconds would read 5.
    return text + " (" + detail + ", after " + utc_date_text(rules.now) +
           " by more than " + std::to_string(clock_allowance_seconds / 60) +
           " minutes)";
  case Distrust::other_name:
    return text + " (" + detail + ", not " + marked_name(left_out.node) + ")";
  case Distrust::other_program:
    // The detail is a hash here, not a name, so it is shortened like the expected one and the two
    // can be compared at a glance.
    return text + " (SHA-256 " + short_sha256_text(left_out.detail) + ", not " +
           short_sha256_text(rules.program_sha256) + ")";
  case Distrust::folder:
  case Distrust::not_a_node:
  case Distrust::not_a_file:
    break;
  }
  return text;
}

// The dates, the allowance and the hash are read from the rules, but the conditions are written
// out, so a change in what is vouched for must be made in these words as well. The program is
// mentioned just where the rules ask for one.
Prose vouching_rule_text(const Vouching &rules) {
  return "Only the series the cluster vouches for take part: a file "
         "RESULTS/NODE.json of a listed node, not a link, "
         "owned by the user running the plan, modified at or after "
         "--since (" +
         utc_date_text(rules.since) +
         "), whose series records the machine name NODE and a date from "
         "--since to now (" +
         utc_date_text(rules.now) + ") and " +
         std::to_string(clock_allowance_seconds / 60) + " minutes" +
         (rules.program_sha256.empty()
              ? std::string()
              : ", and ran the program of SHA-256 " +
                    short_sha256_text(rules.program_sha256)) +
         ". Every other file is left out of every group and every hold, "
         "named with why.";
}

// Gives the share both as a percentage and as the number of nodes the plan holds for it, most_out,
// next to those already out, so that a reader can work out how many drains were left to give. The
// causes in brackets are those unreliable_text keeps.
Prose drain_rule_text(const DrainPlan &plan) {
  return "A node slower than its peers is drained unless it is drained or "
         "down already, a series of its own group's (but a slower node's) is "
         "unreliable (too few runs, runs cut short, or an interval more runs "
         "would not narrow), its series is more than a day older than the "
         "newest, or its group ran different program files; then, slowest "
         "first, while no more than " +
         share_text(plan) + " of the " + std::to_string(plan.nodes.size()) +
         " nodes listed (" + std::to_string(plan.most_out) +
         ") would be drained or down at once, those already counted (" +
         std::to_string(plan.out_of_service) + ").";
}

} // namespace complex32dynamic_stats
