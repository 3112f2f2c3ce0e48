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
// machines left out are named in the report.
void group_machines(const std::vector<Series> &series, PeerReport &report) {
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

// The median of sorted values without one equal to value, which they hold.
double median_without(const std::vector<double> &sorted, double value) {
  const auto left_out = static_cast<std::size_t>(
      std::lower_bound(sorted.begin(), sorted.end(), value) - sorted.begin());
  const std::size_t n = sorted.size() - 1;
  auto at = [&](std::size_t rank) {
    return sorted[rank < left_out ? rank : rank + 1];
  };
  return n % 2 == 1 ? at(n / 2) : (at(n / 2 - 1) + at(n / 2)) / 2;
}

std::vector<double> sorted(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values;
}

// The logarithm of a machine's median of one figure, and how far it may
// stray by chance: the half width of its median interval over the normal
// point of the interval's coverage.
struct LogFigure {
  double value = 0;
  double uncertainty = 0;
};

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

LogFigure log_figure(const Summary &summary, CoveragePoints &points) {
  const double point = points.point(summary.median_interval_coverage);
  const double width = std::log(summary.median_interval.high) -
                       std::log(summary.median_interval.low);
  return {std::log(summary.median), point > 0 ? width / (2 * point) : HUGE_VAL};
}

PerTest<LogFigure> log_figures(const SeriesReport &report,
                               CoveragePoints &points) {
  PerTest<LogFigure> figures;
  for (std::size_t test = 0; test < test_count; ++test)
    figures[test] = log_figure(report.tests[test], points);
  return figures;
}

// The geometric mean of the three medians, in logarithms, with the
// uncertainty of a mean of three independent figures.
LogFigure overall_figure(const PerTest<LogFigure> &tests) {
  double sum = 0;
  double variance = 0;
  for (const LogFigure &test : tests) {
    sum += test.value;
    variance += test.uncertainty * test.uncertainty;
  }
  return {sum / test_count, std::sqrt(variance) / test_count};
}

// A machine's logarithm less its peers' median, and the standard deviations
// of the two ways a healthy machine's would stray: as healthy machines differ
// (the peers' spread, with the uncertainty of their median), and as its own
// median is uncertain.
struct PeerDifference {
  double log_ratio = 0;
  double between = 0;
  double own = 0;
};

// One figure of every machine of a group, each against the others.
class GroupFigure {
public:
  GroupFigure(std::vector<LogFigure> figures) : figures_(std::move(figures)) {
    std::vector<double> values;
    for (const LogFigure &figure : figures_)
      values.push_back(figure.value);
    values_ = sorted(std::move(values));
  }

  // The machine's logarithm against its peers' median, with the two
  // parts of its chance error.
  PeerDifference difference(std::size_t machine) {
    const LogFigure &own = figures_[machine];
    const double reference = median_without(values_, own.value);
    const std::vector<double> &deviations = deviations_from(reference);
    const double deviation =
        median_without(deviations, std::fabs(own.value - reference));
    return {own.value - reference, peer_spread(figures_.size() - 1, deviation),
            own.uncertainty};
  }

private:
  // A machine's peers have one of at most three medians, so that the
  // deviations from each are sorted once.
  const std::vector<double> &deviations_from(double reference) {
    const auto [found, added] = deviations_.try_emplace(reference);
    if (added) {
      for (double value : values_)
        found->second.push_back(std::fabs(value - reference));
      std::sort(found->second.begin(), found->second.end());
    }
    return found->second;
  }

  std::vector<LogFigure> figures_;
  std::vector<double> values_;
  std::map<double, std::vector<double>> deviations_;
};

// The points of the two parts' distributions, each at half the tail, so
// that their sum strays further than both together at most at the tail.
struct PeerPoints {
  double between = 0;
  double own = 0;
};

PeerFigure peer_figure(const PeerDifference &difference,
                       const PeerPoints &points, double smallest_slowdown) {
  const double reach =
      points.between * difference.between + points.own * difference.own;
  PeerFigure figure;
  figure.ratio = std::exp(difference.log_ratio);
  figure.ratio_interval = {std::exp(difference.log_ratio - reach),
                           std::exp(difference.log_ratio + reach)};
  figure.slower = figure.ratio_interval.high < 1 &&
                  figure.ratio_interval.high <= 1 - smallest_slowdown;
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

double peer_degrees_of_freedom(std::size_t peers) {
  // Measured by simulation of normal twins: the tail of a machine's
  // distance from its peers' median, over their scaled median absolute
  // deviation, against Student's t, down to a chance of 1e-5.
  constexpr std::array<double, 11> small = {1,   1,   1,   1,   1.9, 1.9,
                                            2.8, 2.6, 3.6, 3.4, 4.4};
  if (peers < small.size())
    return small[peers];
  return 0.4 * static_cast<double>(peers);
}

double peer_spread(std::size_t peers, double deviation) {
  // 1.4826 times the median absolute deviation of normal values measures
  // their standard deviation.
  const auto n = static_cast<double>(peers);
  return 1.4826 * peer_spread_factor(peers) * deviation *
         std::sqrt(1 + std::numbers::pi / (2 * n));
}

double peer_spread_factor(std::size_t peers) {
  // Croux and Rousseeuw's factors for the median absolute deviation of a
  // few normal values, then n / (n - 0.8).
  constexpr std::array<double, 10> small = {1,     1,     1.196, 1.495, 1.363,
                                            1.206, 1.200, 1.140, 1.129, 1.107};
  if (peers < small.size())
    return small[peers];
  const auto n = static_cast<double>(peers);
  return n / (n - 0.8);
}

PeerReport compare_peers(const std::vector<Series> &series,
                         const std::vector<SeriesReport> &reports,
                         double smallest_slowdown) {
  PeerReport report;
  report.smallest_slowdown = smallest_slowdown;
  group_machines(series, report);
  for (const PeerGroup &group : report.groups)
    report.hypotheses += group.machines.size() * measures;
  if (report.hypotheses == 0)
    return report;
  report.tail = significance / static_cast<double>(report.hypotheses);

  CoveragePoints coverage_points;
  for (std::size_t g = 0; g < report.groups.size(); ++g) {
    const PeerGroup &group = report.groups[g];
    const std::size_t peers = group.machines.size() - 1;
    const PeerPoints points = {
        student_t_above(report.tail / 2, peer_degrees_of_freedom(peers)),
        normal_above(report.tail / 2)};
    std::vector<std::array<LogFigure, measures>> figures;
    for (std::size_t machine : group.machines) {
      const PerTest<LogFigure> tests =
          log_figures(reports[machine], coverage_points);
      std::array<LogFigure, measures> all{};
      std::copy(tests.begin(), tests.end(), all.begin());
      all[overall_measure] = overall_figure(tests);
      figures.push_back(all);
    }
    std::vector<std::array<PeerFigure, measures>> compared(figures.size());
    for (std::size_t measure = 0; measure < measures; ++measure) {
      std::vector<LogFigure> column;
      for (const auto &machine : figures)
        column.push_back(machine[measure]);
      GroupFigure group_figure(std::move(column));
      for (std::size_t k = 0; k < figures.size(); ++k)
        compared[k][measure] =
            peer_figure(group_figure.difference(k), points, smallest_slowdown);
    }
    for (std::size_t k = 0; k < figures.size(); ++k) {
      if (std::none_of(compared[k].begin(), compared[k].end(),
                       [](const PeerFigure &figure) { return figure.slower; }))
        continue;
      PeerComparison comparison;
      comparison.machine = group.machines[k];
      comparison.group = g;
      std::copy_n(compared[k].begin(), test_count, comparison.tests.begin());
      comparison.overall = compared[k][overall_measure];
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
