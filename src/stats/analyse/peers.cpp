#include "analyse/peers.hpp"

#include "analyse/dates.hpp"
#include "analyse/distributions.hpp"
#include "text/characters.hpp"
#include "text/utf8.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <optional>
#include <string_view>
#include <utility>

namespace complex32dynamic_stats {

namespace {

// The figures a machine is measured on against its peers: each test's
// median, then the geometric mean of the three.
constexpr std::size_t overall_measure = test_count;
constexpr std::size_t measures = overall_measure + 1;

std::int64_t seconds_apart(const std::vector<Series> &series,
                           const std::vector<std::size_t> &machines) {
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
  std::map<std::pair<std::string, unsigned>, std::size_t> group_of;
  std::vector<PeerGroup> groups;
  for (std::size_t k = 0; k < series.size(); ++k) {
    if (!series[k].context)
      continue;
    const Machine &machine = series[k].context->machine;
    std::string key = processor_key(machine.cpu);
    if (key.empty() || machine.logical_processors == 0) {
      report.unknown_processor.push_back(k);
      continue;
    }
    if (!measured[k]) {
      report.too_few_runs.push_back(k);
      continue;
    }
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
  std::sort(report.too_few_peers.begin(), report.too_few_peers.end());
}

// The normal point of each coverage of a median's interval, found once:
// machines of one number of runs share it.
class CoveragePoints {
public:
  double point(double coverage) {
    const auto [found, added] = points_.try_emplace(coverage, 0);
    if (added)
      found->second =
          coverage > 0 && coverage < 1 ? normal_above((1 - coverage) / 2) : 0;
    return found->second;
  }

private:
  std::map<double, double> points_;
};

// The logarithm of a machine's median of one figure, and how far it may
// stray by chance: the half width of its median interval over the normal
// point of the interval's coverage.
LogFigure log_figure(const Summary &summary, CoveragePoints &points) {
  const double point = points.point(summary.median_interval_coverage);
  const double width = std::log(summary.median_interval.high) -
                       std::log(summary.median_interval.low);
  return {std::log(summary.median), point > 0 ? width / (2 * point) : HUGE_VAL};
}

// Each test's figure, then the geometric mean of the three with the
// uncertainty of a mean of three independent figures.
std::array<LogFigure, measures> machine_figures(const SeriesReport &report,
                                                CoveragePoints &points) {
  std::array<LogFigure, measures> figures{};
  double sum = 0;
  double variance = 0;
  for (std::size_t test = 0; test < test_count; ++test) {
    figures[test] = log_figure(report.tests[test], points);
    sum += figures[test].value;
    variance += figures[test].uncertainty * figures[test].uncertainty;
  }
  figures[overall_measure] = {sum / test_count,
                              std::sqrt(variance) / test_count};
  return figures;
}

bool measured(const std::array<LogFigure, measures> &figures) {
  return std::all_of(
      figures.begin(), figures.end(), [](const LogFigure &figure) {
        return std::isfinite(figure.value) && std::isfinite(figure.uncertainty);
      });
}

// One figure of every machine of a group, with the group's centre and
// spread and what it borrowed from the fleet's.
struct GroupColumn {
  std::vector<LogFigure> figures;
  GroupSpread spread;
};

// The point of Student's t that leaves the tail above it, the normal's for
// infinite degrees of freedom.
double point_above(double tail, double degrees_of_freedom) {
  return std::isinf(degrees_of_freedom)
             ? normal_above(tail)
             : student_t_above(tail, degrees_of_freedom);
}

PeerFigure peer_figure(const GroupColumn &column, std::size_t machine,
                       const SpreadPrior &prior, double point,
                       double smallest_slowdown) {
  const GroupSpread &spread = column.spread;
  const LogFigure &own = column.figures[machine];
  // The machine's peers: the kept machines but itself.
  double peers_sum = spread.sum;
  std::size_t peers = spread.kept_count;
  if (spread.kept[machine]) {
    peers_sum -= own.value;
    --peers;
  }
  const double variance = moderated_variance(spread, prior);
  const double excess_noise =
      std::max(0.0, own.uncertainty * own.uncertainty - spread.typical_noise);
  const double error = std::sqrt(variance + excess_noise +
                                 variance / static_cast<double>(peers));
  const double reach = point * error;
  const double log_ratio = own.value - peers_sum / static_cast<double>(peers);
  PeerFigure figure;
  figure.ratio = std::exp(log_ratio);
  figure.ratio_interval = {std::exp(log_ratio - reach),
                           std::exp(log_ratio + reach)};
  figure.slower =
      figure.ratio_interval.high < 1 && figure.ratio <= 1 - smallest_slowdown;
  return figure;
}

} // namespace

std::string processor_key(const std::string &cpu) {
  std::string key;
  bool space = false;
  for (std::size_t at = 0; at < cpu.size();) {
    const std::string_view rest = std::string_view(cpu).substr(at);
    // A byte that starts no character is kept as it is, alone.
    const std::size_t well_formed = utf8_sequence_length(rest);
    const std::string_view character =
        rest.substr(0, std::max<std::size_t>(1, well_formed));
    at += character.size();
    const std::uint32_t point =
        well_formed == 0 ? 0xfffd : code_point_of(character);
    if (is_white_space(point)) {
      space = !key.empty();
      continue;
    }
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

PeerReport compare_peers(const std::vector<Series> &series,
                         const std::vector<SeriesReport> &reports,
                         double smallest_slowdown) {
  PeerReport report;
  report.smallest_slowdown = smallest_slowdown;
  CoveragePoints coverage_points;
  std::vector<std::array<LogFigure, measures>> figures;
  std::vector<bool> is_measured;
  for (const SeriesReport &one : reports) {
    figures.push_back(machine_figures(one, coverage_points));
    is_measured.push_back(measured(figures.back()));
  }
  group_machines(series, is_measured, report);
  for (const PeerGroup &group : report.groups)
    report.compared += group.machines.size();
  if (report.compared == 0)
    return report;
  report.tail = significance / static_cast<double>(report.compared);
  const double set_aside_point =
      std::max(least_set_aside_point, normal_above(report.tail / 2));

  // Per figure, every group's centre and spread, then what they share.
  std::array<std::vector<GroupColumn>, measures> columns;
  std::array<SpreadPrior, measures> priors;
  for (std::size_t measure = 0; measure < measures; ++measure) {
    std::vector<GroupSpread> spreads;
    for (const PeerGroup &group : report.groups) {
      GroupColumn column;
      for (const std::size_t machine : group.machines)
        column.figures.push_back(figures[machine][measure]);
      column.spread = group_spread(column.figures, set_aside_point);
      spreads.push_back(column.spread);
      columns[measure].push_back(std::move(column));
    }
    priors[measure] = spread_prior(spreads);
  }
  report.prior = priors[overall_measure];

  for (std::size_t g = 0; g < report.groups.size(); ++g) {
    PeerGroup &group = report.groups[g];
    const GroupColumn &overall = columns[overall_measure][g];
    group.spread = std::sqrt(moderated_variance(overall.spread, report.prior));
    group.degrees_of_freedom =
        moderated_degrees_of_freedom(overall.spread, report.prior);
    group.set_aside = overall.spread.kept.size() - overall.spread.kept_count;
    const double point = point_above(report.tail, group.degrees_of_freedom);
    // A machine of the group's typical noise, against all the others kept.
    const double peers = static_cast<double>(
        std::max<std::size_t>(1, overall.spread.kept_count - 1));
    group.least_named_slowdown =
        std::max(smallest_slowdown,
                 -std::expm1(-point * group.spread * std::sqrt(1 + 1 / peers)));
    for (std::size_t k = 0; k < group.machines.size(); ++k) {
      PeerComparison comparison;
      comparison.overall =
          peer_figure(overall, k, report.prior, point, smallest_slowdown);
      if (!comparison.overall.slower)
        continue;
      comparison.machine = group.machines[k];
      comparison.group = g;
      for (std::size_t test = 0; test < test_count; ++test) {
        const GroupColumn &column = columns[test][g];
        comparison.tests[test] = peer_figure(
            column, k, priors[test],
            point_above(report.tail, moderated_degrees_of_freedom(
                                         column.spread, priors[test])),
            smallest_slowdown);
      }
      report.slower.push_back(comparison);
    }
  }
  std::sort(report.slower.begin(), report.slower.end(),
            [](const PeerComparison &a, const PeerComparison &b) {
              return a.machine < b.machine;
            });
  return report;
}

} // namespace complex32dynamic_stats
