/*
 * Turns the figures of a peer comparison into sentences: the rule with its settings, a line for
 * each slower machine, and lines for what could not be compared or told. Which machines are slower
 * is not decided here but read from the report, whose comparisons and groups refer to machines by
 * their number in the same report. peer_lines puts the sentences in the order the peers section
 * shows them; the rule and the line of one machine also serve callers that want them alone. A
 * machine's name or processor put into a sentence here passes through marked_name, and lists of
 * machines through names_text.
 */
#include "report/build/peers_words.hpp"

#include "analyse/dates.hpp"
#include "report/build/rank_words.hpp"
#include "text/number_text.hpp"

#include <string>
#include <utility>

namespace complex32dynamic_stats {

// Settings and limits are read from the report and the shared constants, so the text follows them
// when they change. Shares are kept as fractions and multiplied by 100 for the reader: a
// smallest_slowdown of 0.03 is told as 3 %. The chance stays an unworked division, 0.05/40 for 40
// machines compared.
Prose peers_rule_text(const PeerReport &peers, bool beside_baseline_tables) {
  const std::string compared = std::to_string(peers.compared);
  std::string text =
      "Peers: machines whose processor (compared without case, repeated "
      "spaces or invisible characters) and number of logical processors "
      "agree, " +
      std::to_string(smallest_peer_group) +
      " or more. Each machine counts once and is named on one figure, the "
      "geometric mean of its three medians, over the mean of its peers' "
      "(machines far from where most of their group lies set aside). Healthy "
      "twins stray from each other by their group's spread, moderated by " +
      (peers.prior.measured
           ? std::string("the spread every group of the ranking measures")
           : "a spread of " + significant_text(100 * built_in_spread, 3) +
                 " % worth " +
                 significant_text(built_in_degrees_of_freedom, 3) +
                 " degrees of freedom (fewer than " +
                 std::to_string(fewest_groups_to_measure) +
                 " groups measure one)") +
      ", and by their own uncertainty, widened where neighbouring runs are "
      "alike. A machine is named when its interval's upper end, at a chance "
      "of 0.05/" +
      compared + " for the " + compared +
      " machines compared, lies below 1 and its figure is " +
      significant_text(100 * peers.smallest_slowdown, 3) +
      " % or more below its peers' (--slower-by). A ranking of healthy twins "
      "names one at most about 5 % of the time.";
  // With no machine named there is no contradiction to explain, so the caveat needs both the
  // tables and a slower machine.
  if (beside_baseline_tables && !peers.slower.empty())
    text += " The tables' verdicts compare a machine with the baseline alone, "
            "not with its peers: a machine slower than its peers may show no "
            "clear difference from the baseline.";
  return text;
}

namespace {

std::string peer_figure_text(const PeerFigure &figure) {
  return fixed_text(figure.ratio, 3) + " " +
         ratio_interval_text(figure.ratio_interval.low,
                             figure.ratio_interval.high);
}

Prose group_text(const PeerGroup &group) {
  return marked_name(group.cpu) + ", " +
         std::to_string(group.logical_processors) + " logical processors";
}

} // namespace

Prose slower_peer_text(const RankReport &report,
                       const PeerComparison &comparison) {
  // The comparison holds positions, not names, so it must come from this same report.
  const PeerGroup &group = report.peers.groups[comparison.group];
  // The group counts the machine itself: a group of 12 gives 11 peers.
  const std::size_t peers = group.machines.size() - 1;
  // Stays empty until a slower test is found, which serves twice: no comma goes before the first
  // test, and the closing part is left out when the machine is slower overall but in no single
  // test.
  std::string tests;
  for (std::size_t test = 0; test < comparison.tests.size(); ++test) {
    if (!comparison.tests[test].slower)
      continue;
    tests += tests.empty() ? "" : ", ";
    tests += test_names[test];
    tests += " ";
    tests += peer_figure_text(comparison.tests[test]);
  }
  std::string text = marked_name(report.machines[comparison.machine].name);
  text += ": ";
  text += peer_figure_text(comparison.overall);
  text += " of its " + std::to_string(peers) + " peers (";
  text += group_text(group);
  text += ")";
  if (!tests.empty())
    text += "; slower in " + tests;
  return text;
}

namespace {

// What a group of peers cannot tell: a slowdown below what it can name,
// programs or dates that differ.
std::vector<Prose> group_limits(const PeerReport &peers,
                                const PeerGroup &group) {
  // The three limits are tested apart, so a group gives from none to three texts. With a
  // smallest_slowdown of 0.03, a group that can name 0.05 gets the first text and one that can
  // name 0.035 does not.
  std::vector<Prose> texts;
  // A point of a per cent or more above --slower-by is worth saying.
  if (group.least_named_slowdown >= peers.smallest_slowdown + 0.01)
    texts.push_back(
        "The " + std::to_string(group.machines.size()) + " machines of " +
        group_text(group) + " can name only a machine about " +
        significant_text(100 * group.least_named_slowdown, 2) +
        " % or more slower than its peers" +
        (peers.prior.measured
             ? std::string(": their twins differ by ") +
                   significant_text(100 * group.spread, 2) + " %."
             : std::string(": with fewer than ") +
                   std::to_string(fewest_groups_to_measure) +
                   " groups, the spread between twins is not measured but "
                   "assumed; more machines or groups tell more."));
  if (group.different_programs)
    texts.push_back("The peers of " + group_text(group) +
                    " ran different program files: they compare the "
                    "programs as well as the machines.");
  // The gap is kept in seconds and told in days with one decimal: 216000 seconds read as 2.5 days.
  if (group.seconds_apart > far_apart_seconds)
    texts.push_back(
        "The peers of " + group_text(group) + " were measured " +
        fixed_text(static_cast<double>(group.seconds_apart) / 86400, 1) +
        " days apart: they are compared as if measured together.");
  return texts;
}

} // namespace

// Each reason gives one line however many machines it covers, and an empty list gives none, so the
// result may be empty. The machines left out come before the limits of the groups.
std::vector<Prose> unpeered_texts(const RankReport &report) {
  const PeerReport &peers = report.peers;
  std::vector<Prose> texts;
  if (!peers.unknown_processor.empty())
    texts.push_back("No peers, processor or count not recorded: " +
                    names_text(report, peers.unknown_processor) + ".");
  if (!peers.too_few_peers.empty())
    texts.push_back("No peers, fewer than " +
                    std::to_string(smallest_peer_group) +
                    " machines of their processor and count: " +
                    names_text(report, peers.too_few_peers) + ".");
  if (!peers.too_few_runs.empty())
    texts.push_back("Not compared with peers, one run cannot tell its own "
                    "noise: " +
                    names_text(report, peers.too_few_runs) + ".");
  for (const PeerGroup &group : peers.groups)
    for (Prose &text : group_limits(peers, group))
      texts.push_back(std::move(text));
  return texts;
}

// Does not look at peers.slower: the caller must have found it empty. Having no groups is told
// apart, since nothing was compared then and the other sentence would read as a result. Groups of
// 5 and 7 machines read as 12 machines in 2 groups.
Prose no_slower_peer_text(const PeerReport &peers) {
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

// Gives at least one line, as either a slower machine or the sentence that there is none opens the
// list.
std::vector<Prose> peer_lines(const RankReport &report) {
  std::vector<Prose> lines;
  if (report.peers.slower.empty())
    lines.push_back(no_slower_peer_text(report.peers));
  for (const PeerComparison &comparison : report.peers.slower)
    lines.push_back(slower_peer_text(report, comparison));
  for (Prose &line : unpeered_texts(report))
    lines.push_back(std::move(line));
  return lines;
}

} // namespace complex32dynamic_stats
