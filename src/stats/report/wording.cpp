#include "report/wording.hpp"

#include "text/number_text.hpp"
#include "text/table_layout.hpp"

#include <algorithm>
#include <type_traits>

namespace complex32dynamic_stats {

namespace {

constexpr const char *unknown_origin_text =
    "a folder of result files does not say which program or machine ran it";

std::string percent(double fraction) {
  return fixed_text(100 * fraction, 1) + " %";
}

std::string short_sha256(const std::string &sha256, NameStyle style) {
  return style(sha256.substr(0, 12)) + "...";
}

std::string machine_model_text(const Machine &machine, NameStyle style) {
  return style(machine.cpu) + " / " +
         std::to_string(machine.logical_processors) + " / " +
         style(machine.os) + " " + style(machine.os_version);
}

} // namespace

const char *verdict_text(Verdict verdict) {
  switch (verdict) {
  case Verdict::faster:
    return "faster";
  case Verdict::slower:
    return "slower";
  case Verdict::too_far_apart:
    return "figures too far apart to compare";
  case Verdict::no_clear_difference:
    break;
  }
  return "no clear difference";
}

std::string warning_text(const Warning &warning, NameStyle style) {
  return std::visit(
      [style](const auto &what) -> std::string {
        using Kind = std::decay_t<decltype(what)>;
        if constexpr (std::is_same_v<Kind, FewRuns>)
          return "only " + std::to_string(what.runs) +
                 " runs; with fewer than 10 the median's interval is little "
                 "use";
        if constexpr (std::is_same_v<Kind, WideInterval>)
          return "the " + std::string(test_names[what.test]) +
                 " median's interval spans -" + percent(what.below) + " to +" +
                 percent(what.above) + ", wider than 5 %; about " +
                 std::to_string(what.runs_needed) +
                 " runs would narrow it (--runs " +
                 std::to_string(what.runs_needed) + ")";
        if constexpr (std::is_same_v<Kind, VaryingClock>)
          return "the CPU frequency governor was \"" + style(what.governor) +
                 "\", not \"performance\": the clock speed may have changed "
                 "between runs";
        if constexpr (std::is_same_v<Kind, Interrupted>)
          return "interrupted after " + std::to_string(what.runs) + " of " +
                 std::to_string(what.runs_requested) + " runs";
      },
      warning);
}

std::vector<std::string> merged_warning_texts(const SeriesReport &report,
                                              NameStyle style) {
  std::vector<const WideInterval *> wide;
  for (const Warning &warning : report.warnings)
    if (const auto *one = std::get_if<WideInterval>(&warning))
      wide.push_back(one);
  std::vector<std::string> texts;
  for (const Warning &warning : report.warnings)
    if (wide.size() < 2 || !std::holds_alternative<WideInterval>(warning))
      texts.push_back(warning_text(warning, style));
  if (wide.size() < 2)
    return texts;
  std::vector<std::string> tests;
  double widest = 0;
  std::size_t runs_needed = 0;
  for (const WideInterval *one : wide) {
    tests.emplace_back(test_names[one->test]);
    widest = std::max({widest, one->below, one->above});
    runs_needed = std::max(runs_needed, one->runs_needed);
  }
  texts.push_back("the " + list_text(tests, "and") +
                  " medians' intervals reach further than 5 % (up to " +
                  percent(widest) + "); about " + std::to_string(runs_needed) +
                  " runs would narrow them (--runs " +
                  std::to_string(runs_needed) + ")");
  return texts;
}

std::vector<std::string> comparison_note_texts(const ComparisonNotes &notes,
                                               NameStyle style) {
  if (notes.unknown_origin)
    return {unknown_origin_text};
  std::vector<std::string> texts;
  if (const auto &programs = notes.different_programs)
    texts.push_back("the series ran different program files (SHA-256 " +
                    short_sha256((*programs)[0], style) + " and " +
                    short_sha256((*programs)[1], style) + ")");
  if (const auto &machines = notes.different_machines)
    texts.push_back("the series come from different machines (" +
                    machine_model_text((*machines)[0], style) + " and " +
                    machine_model_text((*machines)[1], style) + ")");
  return texts;
}

std::vector<std::string> ranking_note_texts(const RankReport &report,
                                            NameStyle style) {
  std::vector<std::string> texts;
  for (const std::size_t k : report.notes.unknown_origin)
    texts.push_back(style(report.machines[k].name) + ": " +
                    unknown_origin_text);
  if (report.notes.programs.empty())
    return texts;
  std::string which;
  for (const ProgramMachines &program : report.notes.programs) {
    which += which.empty() ? "" : "; ";
    which += short_sha256(program.sha256, style) + " on ";
    for (std::size_t k = 0; k < program.machines.size(); ++k) {
      which += k == 0 ? "" : ", ";
      which += style(report.machines[program.machines[k]].name);
    }
  }
  texts.push_back("the machines ran different program files (SHA-256 " + which +
                  "): the ranking compares the programs as well as the "
                  "processors");
  return texts;
}

std::string overall_rule_text(const RankReport &report, NameStyle style) {
  static_assert(bootstrap_resamples == 10000, "the words give the count");
  static_assert(test_count == 3, "the words count the tests");
  return "Overall: the geometric mean of a machine's three ratios to the "
         "baseline, " +
         style(report.machines[report.baseline].name) +
         "; its 95 % interval from 10,000 bootstrap resamples of whole runs, a "
         "run's three figures kept "
         "together; p: Mann-Whitney, of each run's geometric mean of its "
         "three figures.";
}

std::string peers_rule_text(const PeerReport &peers) {
  return "Peers: machines with the same processor and number of logical "
         "processors, in groups of " +
         std::to_string(smallest_peer_group) +
         " or more, each compared with the pooled runs of the others, by "
         "the rule of compare; named when slower by " +
         significant_text(100 * peers.smallest_slowdown, 3) + " %" +
         " or more (--slower-by) with p < 0.05 after Holm's correction for " +
         std::to_string(peers.hypotheses) + " comparisons.";
}

std::string slower_peer_text(const RankReport &report,
                             const PeerComparison &comparison,
                             NameStyle style) {
  const PeerGroup &group = report.peers.groups[comparison.group];
  const std::size_t peers = group.machines.size() - 1;
  const OverallComparison &overall = comparison.overall;
  std::string text = style(report.machines[comparison.machine].name) + ": " +
                     fixed_text(overall.ratio, 3) + " " +
                     ratio_interval_text(overall.ratio_interval.low,
                                         overall.ratio_interval.high) +
                     " of its " + std::to_string(peers) +
                     (peers == 1 ? " peer (" : " peers (") + style(group.cpu) +
                     ", " + std::to_string(group.logical_processors) +
                     " logical processors), p " + p_value_text(overall.p_value);
  std::string tests;
  for (std::size_t test = 0; test < comparison.tests.size(); ++test) {
    if (!comparison.slower_tests[test])
      continue;
    const TestComparison &c = comparison.tests[test];
    tests += std::string(tests.empty() ? "" : ", ") + test_names[test] + " " +
             fixed_text(c.ratio, 3) + " " +
             ratio_interval_text(c.ratio_interval.low, c.ratio_interval.high);
  }
  if (!tests.empty())
    text += "; slower in " + tests;
  return text;
}

std::string no_slower_peer_text(const PeerReport &peers) {
  if (peers.groups.empty())
    return "No peers to compare: no " + std::to_string(smallest_peer_group) +
           " machines or more share a processor and a number of logical "
           "processors.";
  std::size_t machines = 0;
  for (const PeerGroup &group : peers.groups)
    machines += group.machines.size();
  return "No machine is slower than its peers (" + std::to_string(machines) +
         " machines in " + std::to_string(peers.groups.size()) +
         (peers.groups.size() == 1 ? " group)." : " groups).");
}

} // namespace complex32dynamic_stats
