/*
 * Binds each verb's name and help line to the functions that add its options and run it, in a
 * constant table that other code reaches through a span.
 */
#include "command/verbs.hpp"

#include "text/table_layout.hpp"

#include <vector>

namespace complex32dynamic_stats {

namespace {

// Row order is also the order of the names in verb_names_text().
const Verb verb_table[] = {
    {"run", "Run the benchmark many times into a series file", add_run_options,
     run_series_verb},
    {"show", "Summarise series: medians, their intervals, spread",
     add_show_options, show_verb},
    {"compare", "Compare series NEW with series BASE, test by test",
     add_compare_options, compare_verb},
    {"rank", "Rank machines test by test against a baseline", add_rank_options,
     rank_verb},
    {"history", "Keep series files in a history: history add",
     add_history_options, history_verb},
    {"drain-plan", "Plan which nodes of a cluster to drain, and why",
     add_drain_plan_options, drain_plan_verb},
};

} // namespace

// The span takes its length from the array, so a new row needs no count; the header's extern gives
// this const external linkage.
const std::span<const Verb> verbs{verb_table};

std::string verb_names_text() {
  std::vector<std::string> names;
  for (const Verb &verb : verbs)
    names.emplace_back(verb.name);
  return alternatives_text(names);
}

} // namespace complex32dynamic_stats
