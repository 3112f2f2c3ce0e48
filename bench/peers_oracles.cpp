/*
 * Scores each machine by how far its log figure, less its expected mean, lies from a reference, in
 * standard deviations. One score takes the given centre of the machine's group, the other the
 * median of the group's other machines, so the second needs the group sorted first. Negative
 * scores mean slower, and a cut-off is picked from a list of such scores.
 */
#include "peers_oracles.hpp"

#include <algorithm>
#include <cmath>

namespace peers_bench {

namespace {

// The median of sorted values with the one at rank left out.
double median_without(const std::vector<double> &sorted, std::size_t rank) {
  // Needs at least two values. Of 1, 2, 3, 4, 5 without rank 1, n is 4 and the middle two are 3
  // and 4, giving 3.5.
  const std::size_t n = sorted.size() - 1;
  const auto at = [&](std::size_t k) { return sorted[k < rank ? k : k + 1]; };
  return n % 2 == 1 ? at(n / 2) : (at(n / 2 - 1) + at(n / 2)) / 2;
}

} // namespace

OracleScores oracle_scores(const std::vector<OracleMachine> &machines,
                           const std::vector<double> &centres,
                           std::size_t groups) {
  OracleScores scores;
  const std::size_t count = machines.size();
  scores.centre_log_ratio.resize(count);
  scores.centre_score.resize(count);
  scores.median_log_ratio.resize(count, 0);
  scores.median_score.resize(count, 0);
  std::vector<std::vector<std::size_t>> members(groups);
  for (std::size_t m = 0; m < count; ++m) {
    const OracleMachine &machine = machines[m];
    members[machine.group].push_back(m);
    scores.centre_log_ratio[m] =
        machine.figure - machine.mean - centres[machine.group];
    scores.centre_score[m] = scores.centre_log_ratio[m] / machine.sd;
  }
  std::vector<std::pair<double, std::size_t>> order;
  std::vector<double> sorted;
  for (const std::vector<std::size_t> &group : members) {
    // A lone machine has no peers, so its median ratio and score stay 0.
    if (group.size() < 2)
      continue;
    order.clear();
    double variances = 0;
    for (const std::size_t m : group) {
      order.emplace_back(machines[m].figure - machines[m].mean, m);
      variances += machines[m].sd * machines[m].sd;
    }
    std::sort(order.begin(), order.end());
    sorted.clear();
    // Same order as the pairs, so a rank finds a machine's own value in both.
    for (const auto &one : order)
      sorted.push_back(one.first);
    const double peers = static_cast<double>(group.size() - 1);
    // The median of three or more peers strays pi / 2 times further than
    // their mean would; of one or two it is their mean.
    const double median_factor = group.size() > 3 ? 1.5707963267948966 : 1;
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
      const std::size_t m = order[rank].second;
      const double own = machines[m].sd * machines[m].sd;
      // With four machines of sd 0.01: 1.5708 x 0.0003 / 9, about 0.000052.
      const double centre_variance =
          median_factor * (variances - own) / (peers * peers);
      scores.median_log_ratio[m] =
          order[rank].first - median_without(sorted, rank);
      scores.median_score[m] =
          scores.median_log_ratio[m] / std::sqrt(own + centre_variance);
    }
  }
  return scores;
}

double threshold_of(std::vector<double> lowest_scores, double level) {
  std::sort(lowest_scores.begin(), lowest_scores.end());
  // The list must not be empty. For 100 scores at level 0.05 this is index 5, with at most five
  // scores below it; the cap keeps level 1 within the list.
  const auto below = static_cast<std::size_t>(
      std::floor(level * static_cast<double>(lowest_scores.size())));
  return lowest_scores[std::min(below, lowest_scores.size() - 1)];
}

} // namespace peers_bench
