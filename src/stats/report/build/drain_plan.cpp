/*
 * Lays out a finished drain plan as a document: the files left out, a headline, a table with a row
 * for each listed node, and a record of it all for programs. The actions, reasons and counts come
 * ready in the plan, and the sentences come from the functions of drain_plan_words. Peers are
 * given as positions in plan.ranking->machines, and the ranking itself may be absent, so what
 * reads it either checks for it or relies on a caller or a reason that implies it. The record is
 * built last, since it finds the nodes' table among the sections already pushed.
 */
#include "report/build/drain_plan.hpp"

#include "analyse/dates.hpp"
#include "report/build/cells.hpp"
#include "report/build/drain_plan_words.hpp"
#include "report/build/peers_words.hpp"
#include "report/words.hpp"

#include <utility>

namespace complex32dynamic_stats {

namespace {

// Shared by nodes_section, which labels its section with it, and plan_record, which looks the
// section up by it.
constexpr const char *nodes_key = "nodes";

// A node's row and the plan it is part of.
struct PlannedNode {
  // Both pointers are borrowed, and the node must be one of this plan's: node_reason_text uses the
  // node's indexes to look into the plan's lists.
  const DrainPlan *plan;
  const NodePlan *node;
};

// Gives readers the text with its names marked, and programs the same words as one exact value,
// written with name_as_is.
Cell words_cell(const Prose &text) {
  return {text, {written(text, name_as_is)}};
}

// Readers see the node, its state, the action and the reason. The columns for programs repeat in
// exact form what the reason's sentence holds in words: its key, the peers, the ratio and the
// interval.
std::vector<ColumnOf<PlannedNode>> node_columns() {
  std::vector<ColumnOf<PlannedNode>> columns = {
      {word_column("node", "node"),
       [](const PlannedNode &row) { return name_cell(row.node->node); }},
      {word_column("state", "state"),
       [](const PlannedNode &row) { return word_cell(row.node->state); }},
      {word_column("action", "action"),
       [](const PlannedNode &row) {
         // Whatever is not drain reads as hold, so a further NodeAction would also show as hold
         // until it is given a word here.
         return word_cell(row.node->action == NodeAction::drain ? "drain"
                                                                : "hold");
       }},
      {word_column("why", "why", programs),
       [](const PlannedNode &row) {
         return word_cell(node_reason_key(row.node->reason));
       }},
      {figure_column("peers", "peers", programs),
       [](const PlannedNode &row) {
         // The count depends on the comparison, not on the number itself: a node that was not
         // compared has an empty cell, which programs can tell from a count of 0.
         return row.node->comparison ? count_cell(row.node->peers)
                                     : empty_cell();
       }},
      {figure_column("ratio", "ratio", programs),
       [](const PlannedNode &row) {
         return row.node->comparison
                    ? exact_cell(row.node->comparison->overall.ratio)
                    : empty_cell();
       }},
      {interval_column("interval", "ratio_ci", ColumnKind::word, programs),
       [](const PlannedNode &row) {
         // An interval column holds two exact values, low and high, so a node without a comparison
         // needs an empty cell of two; the default of one would not match the column.
         if (!row.node->comparison)
           return empty_cell(2);
         const Interval &interval =
             row.node->comparison->overall.ratio_interval;
         return Cell{"", {interval.low, interval.high}};
       }},
      {word_column("reason", "reason"),
       [](const PlannedNode &row) {
         return words_cell(node_reason_text(*row.plan, *row.node));
       }},
  };
  // Relies on the node's name being the first column; a column put before it would take over this
  // meaning.
  columns.front().column.meaning = Meaning::name;
  return columns;
}

// What the plan comes to, above its table.
Section summary_section(const DrainPlan &plan) {
  const std::string listed = std::to_string(plan.nodes.size());
  Section section;
  // With 2 drains among 10 nodes the title is "Plan: drain 2 nodes of the 10 listed"; with none it
  // is "Plan: drain none of the 10 nodes listed", which avoids a count of 0.
  section.title = plan.drains == 0
                      ? "Plan: drain none of the " + listed + " nodes listed"
                      : "Plan: drain " +
                            count_text(plan.drains, "node", "nodes") +
                            " of the " + listed + " listed";
  section.key = "plan";
  section.headline = true;
  // The nodes already drained or down are counted apart from the new drains in the title, though
  // both count towards the most that may be out at once.
  section.lines = {std::to_string(plan.series.size()) +
                   " of the nodes' series vouched for, " +
                   count_text(plan.left_out.size(), "file", "files") +
                   " of the results left out; " +
                   count_text(plan.out_of_service, "node", "nodes") +
                   " drained or down already, " +
                   std::to_string(plan.most_out) + " at most at once."};
  return section;
}

Section nodes_section(const DrainPlan &plan) {
  std::vector<PlannedNode> rows;
  // Nodes that are held get a row as well, in the plan's own order. The rows point into
  // plan.nodes, which stays unchanged while table_of reads them.
  for (const NodePlan &node : plan.nodes)
    rows.push_back({&plan, &node});
  Section section;
  section.key = nodes_key;
  section.headline = true;
  const std::vector<ColumnOf<PlannedNode>> columns = node_columns();
  section.table = table_of(columns, rows);
  // The reason, the longest cell, on a line of its own where a row would
  // pass a terminal's width.
  section.table->fold_at = column_at(columns, "reason");
  return section;
}

Section left_out_section(const DrainPlan &plan, const Vouching &rules) {
  Section section;
  section.title = "Left out, not vouched for by the cluster:";
  section.key = "left_out";
  for (const LeftOut &left_out : plan.left_out)
    section.lines.push_back(left_out_text(left_out, rules));
  section.itemised = true;
  return section;
}

// Gives the cause twice, as a fixed key to match on and as the readers' sentence. A file with no
// node gets the record of a monostate, so that a missing node is not taken for a node with an
// empty name.
Record left_out_record(const DrainPlan &plan, const Vouching &rules) {
  std::vector<Record> entries;
  for (const LeftOut &left_out : plan.left_out)
    entries.push_back(object_record(
        {{"file", value_record(left_out.path)},
         {"node", left_out.node.empty() ? value_record(std::monostate{})
                                        : value_record(left_out.node)},
         {"why", value_record(std::string(distrust_key(left_out.why)))},
         {"text", text_record(left_out_text(left_out, rules))}}));
  return list_record(std::move(entries));
}

// For each node held for its peers, the series that held it.
Record held_by_record(const DrainPlan &plan) {
  std::vector<Record> holds;
  for (const NodePlan &node : plan.nodes) {
    // Nodes that no series held are skipped, so the list is empty when no node waits for its
    // peers.
    if (node.held_by.empty())
      continue;
    std::vector<Record> series;
    for (const std::size_t k : node.held_by) {
      // The entries of held_by are positions among the ranking's machines. The ranking is not
      // checked here, so a plan in which a node is held by its peers must have one.
      const RankedMachine &peer = plan.ranking->machines[k];
      series.push_back(object_record(
          {{"node", value_record(peer.name)},
           {"file", value_record(peer.report.series->name)},
           {"warnings", texts_record(warning_texts(peer.report))}}));
    }
    holds.push_back(
        object_record({{"node", value_record(node.node)},
                       {"series", list_record(std::move(series))}}));
  }
  return list_record(std::move(holds));
}

// Needs a ranking; peers_record checks for it before calling. The groups hold positions, which are
// turned into the machines' names so that the record can be read without the ranking.
Record groups_record(const DrainPlan &plan) {
  std::vector<Record> groups;
  for (const PeerGroup &group : plan.ranking->peers.groups) {
    std::vector<Record> names;
    for (const std::size_t k : group.machines)
      names.push_back(value_record(plan.ranking->machines[k].name));
    groups.push_back(object_record(
        {{"cpu", value_record(group.cpu)},
         {"logical_processors",
          value_record(std::uint64_t{group.logical_processors})},
         {"different_programs", value_record(group.different_programs)},
         {"nodes", list_record(std::move(names))}}));
  }
  return list_record(std::move(groups));
}

Record peers_record(const DrainPlan &plan) {
  // Without a ranking there is no rule or group to tell of, so the whole entry is a monostate
  // instead of an object full of zeros.
  if (!plan.ranking)
    return value_record(std::monostate{});
  const PeerReport &peers = plan.ranking->peers;
  return object_record(
      {{"rule", text_record(peers_rule_text(peers, false))},
       {"smallest_slowdown", value_record(peers.smallest_slowdown)},
       {"comparisons", value_record(std::uint64_t{peers.compared})},
       {"tail", value_record(peers.tail)},
       {"groups", groups_record(plan)}});
}

// The document must already hold the nodes' section, whose rows become the "nodes" entry. Counts
// are put in braces as std::uint64_t, which gives them one integer type in the record and makes a
// narrowing conversion an error when compiling.
Record plan_record(const DrainPlan &plan, const std::string &results,
                   const Vouching &rules, const Document &document) {
  return object_record(
      {{"results", value_record(results)},
       {"since", value_record(utc_date_text(rules.since))},
       {"now", value_record(utc_date_text(rules.now))},
       {"program_sha256", rules.program_sha256.empty()
                              ? value_record(std::monostate{})
                              : value_record(rules.program_sha256)},
       {"most_share", value_record(std::uint64_t{plan.settings.most_share})},
       {"nodes_listed", value_record(std::uint64_t{plan.nodes.size()})},
       {"out_of_service", value_record(std::uint64_t{plan.out_of_service})},
       {"most_out", value_record(std::uint64_t{plan.most_out})},
       {"drains", value_record(std::uint64_t{plan.drains})},
       {"series_vouched_for", value_record(std::uint64_t{plan.series.size()})},
       {"rule", text_record(drain_rule_text(plan))},
       {"vouching", text_record(vouching_rule_text(rules))},
       {"nodes", section_rows_record(section_keyed(document, nodes_key))},
       {"held_by", held_by_record(plan)},
       {"left_out", left_out_record(plan, rules)},
       {"peers", peers_record(plan)}});
}

} // namespace

Document drain_plan_document(const DrainPlan &plan, const std::string &results,
                             const Vouching &rules) {
  Document document;
  document.title = "Drain plan of " + marked_name(results);
  document.origins_called = {"node", "nodes"};
  // This section is pushed first and just when there are files to name, so the nodes' table is at
  // position 2 with it and 1 without it. That is why the record looks the table up by key and not
  // by a fixed number.
  if (!plan.left_out.empty())
    document.sections.push_back(left_out_section(plan, rules));
  document.sections.push_back(summary_section(plan));
  document.sections.push_back(nodes_section(plan));
  document.unit = "A node's figures: its overall figure over the mean of its "
                  "peers' (below 1, slower), with the interval of the peers' "
                  "rule, and how many peers.";
  document.explanations = {vouching_rule_text(rules), drain_rule_text(plan)};
  // The peers' rule is explained where at least one group was formed; without groups no figure in
  // the table rests on it.
  if (plan.ranking && !plan.ranking->peers.groups.empty())
    document.explanations.push_back(
        peers_rule_text(plan.ranking->peers, false));
  document.record = plan_record(plan, results, rules, document);
  return document;
}

} // namespace complex32dynamic_stats
