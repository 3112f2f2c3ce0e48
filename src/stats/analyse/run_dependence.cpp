/*
 * Ranks the runs by score, correlates each run's rank with the next run's, and turns such a
 * correlation into a widening factor.
 */
#include "analyse/run_dependence.hpp"

#include "analyse/overall.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace complex32dynamic_stats {

double neighbouring_runs_correlation(const Series &series) {
  const std::vector<double> scores = run_scores(series);
  const std::size_t n = scores.size();
  if (n < 3)
    return 0;
  std::vector<std::size_t> order(n);
  for (std::size_t k = 0; k < n; ++k)
    order[k] = k;
  std::sort(order.begin(), order.end(),
            [&scores](std::size_t a, std::size_t b) {
              return scores[a] < scores[b];
            });
  std::vector<double> ranks(n);
  for (std::size_t first = 0; first < n;) {
    std::size_t last = first;
    while (last + 1 < n && scores[order[last + 1]] == scores[order[first]])
      ++last;
    // Ranks count from 0, so scores 5, 7, 7, 9 get 0, 1.5, 1.5, 3; sharing keeps their sum, and so
    // the mean below, unchanged.
    const double rank = static_cast<double>(first + last) / 2;
    for (std::size_t k = first; k <= last; ++k)
      ranks[order[k]] = rank;
    first = last + 1;
  }
  const double mean = static_cast<double>(n - 1) / 2;
  double squares = 0;
  double products = 0;
  for (std::size_t k = 0; k < n; ++k) {
    squares += (ranks[k] - mean) * (ranks[k] - mean);
    // The last run has no successor: ranks 0, 1, 2, 3 give 1.25 / 5 = 0.25, not 1.
    if (k + 1 < n)
      products += (ranks[k] - mean) * (ranks[k + 1] - mean);
  }
  return squares > 0 ? products / squares : 0;
}

double run_dependence_factor(double correlation) {
  // Negative correlations count as 0, so the factor never narrows; the cap keeps the divisor above
  // zero and the factor below about 4.36.
  const double rho = std::clamp(correlation, 0.0, most_run_correlation);
  return std::sqrt((1 + rho) / (1 - rho));
}

} // namespace complex32dynamic_stats
