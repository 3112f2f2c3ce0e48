/*
 * Judges each machine against others with the same processor and names those slower than chance
 * explains. compare_peers turns every series into logarithmic figures, group_machines sorts the
 * series into groups, measure_groups finds each group's spread and the priors they share, and
 * describe_group and compare_group draw the results from these. The order matters: the tail needs
 * the number of machines compared, and the last two steps read both tail and prior from the
 * report. Figures are indexed by series, but a column's figures by the machine's place in its
 * group.
 */
#include "analyse/peers.hpp"

#include "analyse/dates.hpp"
#include "analyse/distributions.hpp"
#include "analyse/machine_figures.hpp"
#include "text/characters.hpp"
#include "text/utf8.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

namespace complex32dynamic_stats {

namespace {

std::int64_t seconds_apart(const std::vector<Series> &series,
                           const std::vector<std::size_t> &machines) {
  // Left empty until a date can be read, so no time value has to stand for none. With one readable
  // date, or none, the result is 0.
  std::optional<std::int64_t> first;
  std::optional<std::int64_t> last;
  for (const std::size_t k : machines) {
    const auto seconds = utc_seconds(series[k].context->date);
    if (!seconds)
      continue;
    first = first ? std::min(*first, *seconds) : *seconds;
    last = last ? std::max(*last, *seconds) : *seconds;
  }
  return first ? *last - *first : 0;
}

// Machines by processor key and count, smallest groups dropped; the
// machines left out, and those whose own uncertainty is not measured, are
// named in the report.
void group_machines(const std::vector<Series> &series,
                    const std::vector<bool> &measured, PeerReport &report) {
  // The map only finds a group's index; the vector keeps the groups in the order their first
  // machine comes.
  std::map<std::pair<std::string, unsigned>, std::size_t> group_of;
  std::vector<PeerGroup> groups;
  for (std::size_t k = 0; k < series.size(); ++k) {
    // A series without a context enters none of the report's lists here, and the later steps may
    // rely on a grouped machine having one.
    if (!series[k].context)
      continue;
    const Machine &machine = series[k].context->machine;
    std::string key = processor_key(machine.cpu);
    // Tested before the uncertainty, so a machine that fails both tests is listed once, as
    // unknown.
    if (key.empty() || machine.logical_processors == 0) {
      report.unknown_processor.push_back(k);
      continue;
    }
    if (!measured[k]) {
      report.too_few_runs.push_back(k);
      continue;
    }
    // groups.size() is the index a new group is about to get; it is ignored when the key is
    // already there. The pair copies the key, which leaves it free to be moved into the group.
    const auto [found, added] = group_of.try_emplace(
        std::make_pair(key, machine.logical_processors), groups.size());
    if (added)
      groups.push_back({machine.cpu,
                        std::move(key),
                        machine.logical_processors,
                        {},
                        false,
                        0});
    PeerGroup &group = groups[found->second];
    // Comparing with the first machine is enough: if two programs differ in a group, at least one
    // differs from the first.
    if (!group.machines.empty() &&
        series[group.machines.front()].context->program_sha256 !=
            series[k].context->program_sha256)
      group.different_programs = true;
    group.machines.push_back(k);
  }
  for (PeerGroup &group : groups) {
    group.seconds_apart = seconds_apart(series, group.machines);
    if (group.machines.size() >= smallest_peer_group) {
      report.groups.push_back(std::move(group));
      continue;
    }
    report.too_few_peers.insert(report.too_few_peers.end(),
                                group.machines.begin(), group.machines.end());
  }
  // The machines were added group by group; this brings them back into the order of the series.
  std::sort(report.too_few_peers.begin(), report.too_few_peers.end());
}

// One figure of every machine of a group, with the group's centre and
// spread and what it borrowed from the fleet's.
struct GroupColumn {
  std::vector<LogFigure> figures;
  GroupSpread spread;
};

PeerFigure peer_figure(const GroupColumn &column, std::size_t machine,
                       const SpreadPrior &prior, double tail,
                       StudentPoints &points, double smallest_slowdown) {
  const GroupSpread &spread = column.spread;
  const LogFigure &own = column.figures[machine];
  const Peers peers = peers_of(spread, own, machine);
  // The test for 0 keeps the unsigned count - 1 from wrapping round.
  const Spread twins =
      moderated(peers.variance, peers.count > 0 ? peers.count - 1 : 0,
                spread.kept_count, prior);
  const double own_noise = own_noise_weight * own.uncertainty;
  // Twins' variance, the uncertainty of the peers' mean and the machine's own noise add as
  // squares: 0.0009 with 3 peers and an own noise of 0.02 give 0.0009 + 0.0003 + 0.0004 = 0.0016,
  // an error of 0.04. A group has at least three machines and keeps at least two, so there is a
  // peer to divide by.
  const double error = std::sqrt(
      twins.variance + twins.variance / static_cast<double>(peers.count) +
      own_noise * own_noise);
  const double reach = points.point(tail, twins.degrees_of_freedom) * error;
  const double log_ratio = own.value - peers.mean;
  PeerFigure figure;
  figure.ratio = std::exp(log_ratio);
  figure.ratio_interval = {std::exp(log_ratio - reach),
                           std::exp(log_ratio + reach)};
  // With a smallest slowdown of 0.03, a ratio of 0.98 is not slower even if its interval ends at
  // 0.99, nor is 0.95 if its interval ends at 1.01.
  figure.slower =
      figure.ratio_interval.high < 1 && figure.ratio <= 1 - smallest_slowdown;
  return figure;
}

} // namespace

std::string processor_key(const std::string &cpu) {
  std::string key;
  // A space is held back until the next visible character, so one at the end is not written: "  AB
  // Cd " becomes "ab cd".
  bool space = false;
  for (std::size_t at = 0; at < cpu.size();) {
    const std::string_view rest = std::string_view(cpu).substr(at);
    // A byte that starts no character is kept as it is, alone.
    const std::size_t well_formed = utf8_sequence_length(rest);
    // At least one byte is taken, so the loop moves on even where the text is malformed.
    const std::string_view character =
        rest.substr(0, std::max<std::size_t>(1, well_formed));
    at += character.size();
    const std::uint32_t point =
        well_formed == 0 ? 0xfffd : code_point_of(character);
    if (is_white_space(point)) {
      // White space before the first visible character is forgotten.
      space = !key.empty();
      continue;
    }
    // The held space is left as it is, so white space on both sides of an invisible character
    // still gives one space.
    if (is_invisible(point))
      continue;
    if (space)
      key += ' ';
    space = false;
    if (point < 0x80)
      key += static_cast<char>(std::tolower(static_cast<unsigned char>(point)));
    else
      key += character;
  }
  return key;
}

namespace {

using MachineFigures = std::array<LogFigure, measures>;

// Per figure, every group's centre and spread, and the spread that the
// groups share.
struct MeasuredGroups {
  // The columns of a figure follow the order of the report's groups, so one index g serves both.
  std::array<std::vector<GroupColumn>, measures> columns;
  std::array<SpreadPrior, measures> priors;
};

MeasuredGroups measure_groups(const std::vector<PeerGroup> &groups,
                              const std::vector<MachineFigures> &figures,
                              StudentPoints &points) {
  MeasuredGroups measured;
  for (std::size_t measure = 0; measure < measures; ++measure) {
    std::vector<GroupColumn> &columns = measured.columns[measure];
    // Twice: the machines set aside the second time by the spread that the
    // groups' robust spreads share, which a small group cannot tell alone.
    std::vector<GroupSpread> spreads;
    for (const PeerGroup &group : groups) {
      GroupColumn column;
      // In the order of group.machines, so that the kept flag at k belongs to the group's machine
      // k.
      for (const std::size_t machine : group.machines)
        column.figures.push_back(figures[machine][measure]);
      // Without a prior, each group sets machines aside by its own values alone.
      column.spread = group_spread(column.figures, points);
      spreads.push_back(column.spread);
      columns.push_back(std::move(column));
    }
    const SpreadPrior first = spread_prior(spreads, true);
    for (std::size_t g = 0; g < spreads.size(); ++g) {
      columns[g].spread = group_spread(columns[g].figures, points, &first);
      // Replaces the first pass, so that the final prior below rests on the second choice of kept
      // machines.
      spreads[g] = columns[g].spread;
    }
    // From the plain variances this time, not the robust ones.
    measured.priors[measure] = spread_prior(spreads);
  }
  return measured;
}

// The group's spread between twins and the least slowdown it can name.
void describe_group(PeerGroup &group, const GroupColumn &overall,
                    const PeerReport &report, StudentPoints &points) {
  const Spread twins =
      moderated(overall.spread.variance, overall.spread.degrees_of_freedom,
                overall.spread.kept_count, report.prior);
  group.spread = std::sqrt(twins.variance);
  group.degrees_of_freedom = twins.degrees_of_freedom;
  group.set_aside = overall.spread.kept.size() - overall.spread.kept_count;
  // A machine of the group's typical noise, against all the others kept.
  const double peers = static_cast<double>(
      std::max<std::size_t>(1, overall.spread.kept_count - 1));
  // -expm1(-x) is 1 - exp(-x), the reach on the logarithmic scale as a fraction. With a point of
  // 3, a spread of 0.03 and 3 peers, x is 3 * 0.03 * 1.155, about 0.104, so a machine must be
  // about 9.9 % slower. The noise of a machine's own runs is not included.
  group.least_named_slowdown = std::max(
      report.smallest_slowdown,
      -std::expm1(-points.point(report.tail, group.degrees_of_freedom) *
                  group.spread * std::sqrt(1 + 1 / peers)));
}

// Every machine of group g against its peers overall, and the tests of
// each one slower than its peers overall.
std::vector<PeerComparison> compare_group(const PeerReport &report,
                                          std::size_t g,
                                          const MeasuredGroups &measured,
                                          StudentPoints &points) {
  const PeerGroup &group = report.groups[g];
  std::vector<PeerComparison> compared;
  for (std::size_t k = 0; k < group.machines.size(); ++k) {
    PeerComparison comparison;
    comparison.machine = group.machines[k];
    comparison.group = g;
    // k is the place within the group, as the columns need, while comparison.machine is the index
    // into the series.
    comparison.overall =
        peer_figure(measured.columns[overall_measure][g], k, report.prior,
                    report.tail, points, report.smallest_slowdown);
    // For the other machines the tests keep their default ratio of 1.
    if (comparison.overall.slower)
      for (std::size_t test = 0; test < test_count; ++test)
        comparison.tests[test] =
            peer_figure(measured.columns[test][g], k, measured.priors[test],
                        report.tail, points, report.smallest_slowdown);
    compared.push_back(comparison);
  }
  return compared;
}

} // namespace

PeerReport compare_peers(const std::vector<Series> &series,
                         const std::vector<SeriesReport> &reports,
                         double smallest_slowdown) {
  PeerReport report;
  report.smallest_slowdown = smallest_slowdown;
  StudentPoints points;
  std::vector<MachineFigures> figures;
  std::vector<bool> is_measured;
  for (std::size_t k = 0; k < reports.size(); ++k) {
    // One entry per report, also for machines that join no group, so that figures can be indexed
    // by series.
    figures.push_back(machine_figures(series[k], reports[k], points));
    is_measured.push_back(measured(figures.back()));
  }
  group_machines(series, is_measured, report);
  for (const PeerGroup &group : report.groups)
    report.compared += group.machines.size();
  // Nothing to divide the level by; the lists of machines left out are already filled.
  if (report.compared == 0)
    return report;
  // Shares the level out, so that more machines do not mean more false alarms: with ten compared,
  // each gets a tenth of it.
  report.tail = significance / static_cast<double>(report.compared);
  const MeasuredGroups measured =
      measure_groups(report.groups, figures, points);
  // Must be set before the loop, as describe_group and compare_group read it from the report.
  report.prior = measured.priors[overall_measure];
  for (std::size_t g = 0; g < report.groups.size(); ++g) {
    describe_group(report.groups[g], measured.columns[overall_measure][g],
                   report, points);
    for (const PeerComparison &comparison :
         compare_group(report, g, measured, points)) {
      report.compared_machines.push_back(comparison);
      if (comparison.overall.slower)
        report.slower.push_back(comparison);
    }
  }
  const auto by_machine = [](const PeerComparison &a, const PeerComparison &b) {
    return a.machine < b.machine;
  };
  // Results come group by group. A machine belongs to one group only, so no two entries tie and an
  // unstable sort will do.
  std::sort(report.slower.begin(), report.slower.end(), by_machine);
  std::sort(report.compared_machines.begin(), report.compared_machines.end(),
            by_machine);
  return report;
}

} // namespace complex32dynamic_stats
