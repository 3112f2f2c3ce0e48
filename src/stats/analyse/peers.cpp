#include "analyse/peers.hpp"

#include "analyse/parallel.hpp"

#include <algorithm>
#include <map>
#include <utility>

namespace complex32dynamic_stats {

namespace {

// The figures a machine is tested on against its peers: each test's rates,
// then the runs' scores, the overall measure.
constexpr std::size_t overall_measure = test_count;
constexpr std::size_t measures = overall_measure + 1;

std::vector<double> measure_of(const Series &series, std::size_t measure) {
  return measure == overall_measure ? run_scores(series)
                                    : rates_of(series, measure);
}

std::vector<PeerGroup> peer_groups(const std::vector<Series> &series) {
  std::vector<PeerGroup> groups;
  std::map<std::pair<std::string, unsigned>, std::size_t> group_of;
  for (std::size_t k = 0; k < series.size(); ++k) {
    if (!series[k].context)
      continue;
    const Machine &machine = series[k].context->machine;
    if (machine.cpu.empty() || machine.logical_processors == 0)
      continue;
    const auto key = std::make_pair(machine.cpu, machine.logical_processors);
    const auto [found, added] = group_of.try_emplace(key, groups.size());
    if (added)
      groups.push_back({machine.cpu, machine.logical_processors, {}});
    groups[found->second].machines.push_back(k);
  }
  std::erase_if(groups, [](const PeerGroup &group) {
    return group.machines.size() < smallest_peer_group;
  });
  return groups;
}

// One machine's figure against the pooled others', as far as the
// correction needs it.
struct Hypothesis {
  // Into the machines of all groups, in order.
  std::size_t position = 0;
  std::size_t measure = 0;
  double p_value = 1;
  bool slower = false;
};

// Every figure of a group's machines, pooled and sorted, so that each
// machine's rank sum and the others' median come from it without sorting
// the others again for every machine: a group may hold a thousand.
class PooledMeasure {
public:
  PooledMeasure(const std::vector<std::vector<double>> &values) {
    for (const std::vector<double> &one : values)
      pooled_.insert(pooled_.end(), one.begin(), one.end());
    std::sort(pooled_.begin(), pooled_.end());
    for (std::size_t start = 0; start < pooled_.size();) {
      const auto end = static_cast<std::size_t>(
          std::upper_bound(pooled_.begin(), pooled_.end(), pooled_[start]) -
          pooled_.begin());
      const auto tied = static_cast<double>(end - start);
      tie_sum_ += tied * tied * tied - tied;
      start = end;
    }
  }

  // The p-value of compare's test with the others first, the machine
  // second: the others' rank sum is what the machine's leaves of the whole.
  double p_value(const std::vector<double> &machine) const {
    double machine_rank_sum = 0;
    for (double value : machine) {
      const auto start =
          std::lower_bound(pooled_.begin(), pooled_.end(), value) -
          pooled_.begin();
      const auto end = std::upper_bound(pooled_.begin(), pooled_.end(), value) -
                       pooled_.begin();
      machine_rank_sum += static_cast<double>(start + 1 + end) / 2;
    }
    const auto n = static_cast<double>(pooled_.size());
    const double others_rank_sum = n * (n + 1) / 2 - machine_rank_sum;
    return mann_whitney_p_of_ranks(others_rank_sum,
                                   pooled_.size() - machine.size(),
                                   machine.size(), tie_sum_);
  }

  // The median of the pooled figures without the machine's, which are
  // sorted.
  double others_median(const std::vector<double> &machine_sorted) const {
    const std::size_t n = pooled_.size() - machine_sorted.size();
    const std::size_t high = n / 2;
    const std::size_t low = n % 2 == 1 ? high : high - 1;
    double low_value = 0;
    std::size_t rank = 0;
    std::size_t skipped = 0;
    for (double value : pooled_) {
      if (skipped < machine_sorted.size() && machine_sorted[skipped] == value) {
        ++skipped;
        continue;
      }
      if (rank == low)
        low_value = value;
      if (rank == high)
        return n % 2 == 1 ? value : (low_value + value) / 2;
      ++rank;
    }
    return low_value;
  }

private:
  std::vector<double> pooled_;
  double tie_sum_ = 0;
};

// The ratio of a machine's median to its peers' for one measure; for the
// scores, the overall ratio is the geometric mean of the tests'.
double test_ratio(const std::vector<double> &machine,
                  const PooledMeasure &pooled) {
  std::vector<double> sorted = machine;
  std::sort(sorted.begin(), sorted.end());
  return median_of_sorted(sorted) / pooled.others_median(sorted);
}

// Holm's step-down method: the p-values from the smallest, each against
// the level divided by the number not yet rejected, until one is not
// below it.
void reject_by_holm(std::vector<Hypothesis> &hypotheses) {
  std::vector<std::size_t> order(hypotheses.size());
  for (std::size_t k = 0; k < order.size(); ++k)
    order[k] = k;
  std::stable_sort(order.begin(), order.end(),
                   [&hypotheses](std::size_t a, std::size_t b) {
                     return hypotheses[a].p_value < hypotheses[b].p_value;
                   });
  const auto count = static_cast<double>(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    Hypothesis &hypothesis = hypotheses[order[k]];
    if (!(hypothesis.p_value < significance / (count - static_cast<double>(k))))
      return;
    hypothesis.slower = true;
  }
}

Series pooled_others(const std::vector<Series> &series, const PeerGroup &group,
                     std::size_t machine) {
  Series others;
  others.name = "peers";
  for (std::size_t member : group.machines)
    if (member != machine)
      others.runs.insert(others.runs.end(), series[member].runs.begin(),
                         series[member].runs.end());
  return others;
}

} // namespace

PeerReport compare_peers(const std::vector<Series> &series,
                         double smallest_slowdown, unsigned jobs) {
  PeerReport report;
  report.smallest_slowdown = smallest_slowdown;
  report.groups = peer_groups(series);

  // The machines of all groups, one after the other: (group, machine).
  std::vector<std::pair<std::size_t, std::size_t>> positions;
  std::vector<Hypothesis> hypotheses;
  std::vector<PerTest<double>> ratios;
  for (std::size_t g = 0; g < report.groups.size(); ++g) {
    const PeerGroup &group = report.groups[g];
    const std::size_t first_position = positions.size();
    for (std::size_t machine : group.machines)
      positions.emplace_back(g, machine);
    ratios.resize(positions.size());
    for (std::size_t measure = 0; measure < measures; ++measure) {
      std::vector<std::vector<double>> values;
      for (std::size_t machine : group.machines)
        values.push_back(measure_of(series[machine], measure));
      const PooledMeasure pooled(values);
      for (std::size_t k = 0; k < values.size(); ++k) {
        const std::size_t position = first_position + k;
        Hypothesis hypothesis{position, measure, pooled.p_value(values[k])};
        double ratio = 0;
        if (measure == overall_measure) {
          ratio = geometric_mean(ratios[position]);
        } else {
          ratio = test_ratio(values[k], pooled);
          ratios[position][measure] = ratio;
        }
        // Only a slowdown can be found: a faster twin is no fault.
        if (!(ratio < 1 && ratio <= 1 - smallest_slowdown))
          hypothesis.p_value = 1;
        hypotheses.push_back(hypothesis);
      }
    }
  }
  report.hypotheses = hypotheses.size();
  reject_by_holm(hypotheses);

  std::vector<std::array<bool, measures>> slower(positions.size());
  for (const Hypothesis &hypothesis : hypotheses)
    slower[hypothesis.position][hypothesis.measure] = hypothesis.slower;
  for (std::size_t position = 0; position < positions.size(); ++position) {
    const std::array<bool, measures> &flags = slower[position];
    if (std::none_of(flags.begin(), flags.end(),
                     [](bool flag) { return flag; }))
      continue;
    const auto [g, machine] = positions[position];
    PeerComparison comparison;
    comparison.machine = machine;
    comparison.group = g;
    comparison.slower_overall = flags[overall_measure];
    std::copy_n(flags.begin(), test_count, comparison.slower_tests.begin());
    report.slower.push_back(comparison);
  }
  run_tasks(report.slower.size(), jobs, [&](std::size_t k) {
    PeerComparison &comparison = report.slower[k];
    const Series others = pooled_others(series, report.groups[comparison.group],
                                        comparison.machine);
    const Series &machine = series[comparison.machine];
    comparison.tests = compare_series(others, machine).tests;
    comparison.overall = compare_overall(others, machine, comparison.tests);
  });
  std::sort(report.slower.begin(), report.slower.end(),
            [](const PeerComparison &a, const PeerComparison &b) {
              return a.machine < b.machine;
            });
  return report;
}

} // namespace complex32dynamic_stats
