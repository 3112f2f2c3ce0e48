#pragma once

// Two rules that know what no rule can, to bound what the peers' rule can
// reach on the same fleets. Both know how far each healthy machine's
// overall figure strays: the spread between twins and the machine's own
// noise, from its profile. The first also knows each group's true centre;
// the second must take the median of the machine's peers for it, as any
// rule must. Each names a machine whose score lies below a threshold set
// on healthy fleets of the same shape, so that 5 % of them see a false
// name, and whose ratio lies at least the smallest slowdown below 1.

#include <cstddef>
#include <vector>

namespace peers_bench {

struct OracleMachine {
  std::size_t group = 0;
  // The logarithm of its overall figure.
  double figure = 0;
  // What a healthy machine of its profile shows beyond its speed: the mean
  // of that logarithm, and its standard deviation with the twins' spread.
  double mean = 0;
  double sd = 0;
};

struct OracleScores {
  // Against the true centre, and against the median of the group's other
  // machines: the log ratio, and the ratio over its standard deviation.
  std::vector<double> centre_log_ratio;
  std::vector<double> centre_score;
  std::vector<double> median_log_ratio;
  std::vector<double> median_score;
};

// centres: the logarithm of each group's true centre.
OracleScores oracle_scores(const std::vector<OracleMachine> &machines,
                           const std::vector<double> &centres,
                           std::size_t groups);

// The score below which 5 % of healthy fleets' lowest scores fall.
double threshold_of(std::vector<double> lowest_scores, double level);

} // namespace peers_bench
