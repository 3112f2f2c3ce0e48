// How much a machine's neighbouring runs lean on each other, and how much
// that widens its uncertainty.

#include "analyse/run_dependence.hpp"
#include "support/series_builder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

namespace {

// Neighbouring runs' ranks: rising runs 0, 1, 2, 3 lean on each other by
// (0.75 - 0.25 + 0.75) / 5; a run's uncertainty widens by
// sqrt((1 + rho) / (1 - rho)), rho taken from 0 to 0.9.
TEST(Peers, RunsThatLeanOnTheOnesBeforeWidenAMachinesUncertainty) {
  const struct {
    std::vector<double> speeds;
    double correlation;
  } cases[] = {
      {{1, 2, 3, 4}, 0.25},
      {{1, 3, 2, 4}, (-0.75 - 0.25 - 0.75) / 5},
      {{2, 2, 2, 2}, 0},
      {{1, 2}, 0},
  };
  for (const auto &one : cases) {
    std::vector<RunFigures> runs;
    for (const double speed : one.speeds) {
      RunFigures run;
      for (std::size_t test = 0; test < 3; ++test)
        run[test] = {1e-3 / speed, 32.768 * speed};
      runs.push_back(run);
    }
    EXPECT_NEAR(
        neighbouring_runs_correlation(test_support::recorded_series(runs)),
        one.correlation, 1e-12)
        << one.speeds.size() << " runs from " << one.speeds[0];
  }
  EXPECT_NEAR(run_dependence_factor(0.25), std::sqrt(1.25 / 0.75), 1e-15);
  EXPECT_EQ(run_dependence_factor(-0.5), 1);
  EXPECT_NEAR(run_dependence_factor(0.97), std::sqrt(1.9 / 0.1), 1e-12);
}

} // namespace

} // namespace complex32dynamic_stats
