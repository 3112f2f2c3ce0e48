/*
 * Builds the tree of values that programs read of a ranking. The figures of machines and peers
 * come straight from the report, while the rows of the rankings, the notes and the warnings are
 * taken from the finished document, so that programs and readers get the same ones. Helpers gather
 * child records in a vector and move it into a list or an object, up to rank_record, which joins
 * the branches. Names stand here as plain values, without the marked_name that sentences use.
 */
#include "report/build/peers_words.hpp"
#include "report/build/rank.hpp"
#include "report/build/rank_words.hpp"
#include "report/build/records.hpp"
#include "report/words.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace complex32dynamic_stats {

namespace {

// What each warning is about, each kind once, for a script to act on: its
// text may change, these words do not.
Record warning_kinds_record(const SeriesReport &report) {
  // Kinds keep the order in which they first occur. A series with two wide intervals, one with
  // runs_needed 0 and one with 12, gives "unstable" and "wide_interval", as the number of runs
  // needed and not the type alone sets the word.
  std::vector<std::string> kinds;
  for (const Warning &warning : report.warnings) {
    // The last branch takes whatever the tests before it did not, so a further type of warning
    // needs a branch of its own or it will be called "interrupted".
    std::string kind;
    if (std::holds_alternative<FewRuns>(warning))
      kind = "few_runs";
    else if (const auto *wide = std::get_if<WideInterval>(&warning))
      kind = wide->runs_needed == 0 ? "unstable" : "wide_interval";
    else if (std::holds_alternative<VaryingClock>(warning))
      kind = "varying_clock";
    else
      kind = "interrupted";
    // The list holds five different words at most, so a plain search is enough and keeps the
    // order, which a sorted set would not.
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
      kinds.push_back(std::move(kind));
  }
  std::vector<Record> records;
  for (const std::string &kind : kinds)
    records.push_back(value_record(kind));
  return list_record(std::move(records));
}

// With nothing missing the list is empty, but the field is still there for a script to read.
Record missing_record(const std::vector<std::string> &missing) {
  std::vector<Record> names;
  for (const std::string &name : missing)
    names.push_back(value_record(name));
  return list_record(std::move(names));
}

Record machines_record(const RankReport &report) {
  std::vector<Record> machines;
  for (const RankedMachine &machine : report.machines) {
    const Series &series = *machine.report.series;
    // The braces around the count choose the std::uint64_t form of value_record whatever
    // std::size_t is on the platform, and refuse a conversion that would narrow.
    machines.push_back(object_record(
        {{"name", value_record(machine.name)},
         {"source", value_record(series.name)},
         {"runs", value_record(std::uint64_t{series.runs.size()})},
         {"context", context_record(series)},
         {"warnings", texts_record(warning_texts(machine.report))},
         {"warning_kinds", warning_kinds_record(machine.report)}}));
  }
  return list_record(std::move(machines));
}

// Members are numbers in the report and are turned into names here, so that a program can match
// them with the machines' list. Spread and least_named_slowdown stay fractions, where the
// sentences give per cent: 0.02 here is 2 % there.
Record groups_record(const RankReport &report) {
  std::vector<Record> groups;
  for (const PeerGroup &group : report.peers.groups) {
    std::vector<Record> names;
    for (const std::size_t k : group.machines)
      names.push_back(value_record(report.machines[k].name));
    groups.push_back(object_record(
        {{"cpu", value_record(group.cpu)},
         {"key", value_record(group.key)},
         {"different_programs", value_record(group.different_programs)},
         {"logical_processors",
          value_record(std::uint64_t{group.logical_processors})},
         {"machines", list_record(std::move(names))},
         {"spread", value_record(group.spread)},
         {"degrees_of_freedom", value_record(group.degrees_of_freedom)},
         {"set_aside", value_record(std::uint64_t{group.set_aside})},
         {"least_named_slowdown", value_record(group.least_named_slowdown)}}));
  }
  return list_record(std::move(groups));
}

// Returns loose fields rather than an object, so that a test can put its name before them while
// the overall figure takes them as they are; both thus share the same keys.
std::vector<Field> peer_figure_fields(const PeerFigure &figure) {
  return {{"ratio", value_record(figure.ratio)},
          {"ratio_ci_low", value_record(figure.ratio_interval.low)},
          {"ratio_ci_high", value_record(figure.ratio_interval.high)},
          {"slower_than_peers", value_record(figure.slower)}};
}

Record slower_record(const RankReport &report,
                     const PeerComparison &comparison) {
  std::vector<Record> tests;
  // Every test is listed with its own slower flag, where the sentence in "text" names only the
  // slower ones.
  for (std::size_t test = 0; test < comparison.tests.size(); ++test) {
    std::vector<Field> fields = {
        {"test", value_record(std::string(test_names[test]))}};
    for (Field &field : peer_figure_fields(comparison.tests[test]))
      fields.push_back(std::move(field));
    tests.push_back(object_record(std::move(fields)));
  }
  // The machine itself is taken off, as in slower_peer_text, so that the number and the sentence
  // beside it agree.
  const std::size_t peers =
      report.peers.groups[comparison.group].machines.size() - 1;
  return object_record(
      {{"machine", value_record(report.machines[comparison.machine].name)},
       {"peers", value_record(std::uint64_t{peers})},
       {"text", text_record(slower_peer_text(report, comparison))},
       {"overall", object_record(peer_figure_fields(comparison.overall))},
       {"tests", list_record(std::move(tests))}});
}

Record names_record(const RankReport &report,
                    const std::vector<std::size_t> &machines) {
  std::vector<Record> names;
  for (const std::size_t k : machines)
    names.push_back(value_record(report.machines[k].name));
  return list_record(std::move(names));
}

Record peers_record(const RankReport &report) {
  std::vector<Record> slower;
  for (const PeerComparison &comparison : report.peers.slower)
    slower.push_back(slower_record(report, comparison));
  // The rule is given even when there are no groups, where the document leaves it out of its
  // explanations. The prior is kept as a variance and given as its square root: 0.0004 becomes a
  // spread of 0.02.
  return object_record(
      {{"rule", text_record(peers_rule_text(report.peers))},
       {"smallest_slowdown", value_record(report.peers.smallest_slowdown)},
       {"comparisons", value_record(std::uint64_t{report.peers.compared})},
       {"tail", value_record(report.peers.tail)},
       {"prior",
        object_record(
            {{"measured", value_record(report.peers.prior.measured)},
             {"spread", value_record(std::sqrt(report.peers.prior.variance))},
             {"degrees_of_freedom",
              value_record(report.peers.prior.degrees_of_freedom)}})},
       {"groups", groups_record(report)},
       {"slower", list_record(std::move(slower))},
       {"unknown_processor",
        names_record(report, report.peers.unknown_processor)},
       {"too_few_peers", names_record(report, report.peers.too_few_peers)},
       {"too_few_runs", names_record(report, report.peers.too_few_runs)}});
}

} // namespace

// The document must already hold the overall section and one for each test, under the same keys as
// used here, with its notes and warnings filled in. The document's own record is not read, as this
// is what fills it.
Record rank_record(const RankReport &report, const Document &document) {
  std::vector<Record> tests;
  for (std::size_t test = 0; test < report.order.size(); ++test)
    tests.push_back(object_record(
        {{"test", value_record(std::string(test_names[test]))},
         {"ranking",
          section_rows_record(section_keyed(document, test_names[test]))}}));
  return object_record(
      {{"baseline", value_record(report.machines[report.baseline].name)},
       {"bootstrap", bootstrap_record()},
       {"machines", machines_record(report)},
       {"missing", missing_record(report.notes.missing)},
       {"peers", peers_record(report)},
       {"overall",
        object_record({{"rule", text_record(overall_rule_text(report))},
                       {"seed", value_record(std::uint64_t{overall_seed})},
                       {"ranking", section_rows_record(section_keyed(
                                       document, overall_key))}})},
       {"tests", list_record(std::move(tests))},
       {"notes", texts_record(document.notes)},
       {"warnings", texts_record(remark_texts(document, document.warnings))}});
}

} // namespace complex32dynamic_stats
