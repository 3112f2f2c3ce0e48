// The peers' rule's numbers worked out by hand: the built-in spread of a
// group alone, the spread a fleet's groups borrow from each other, and a
// machine's own noise beside its group's.

#include "analyse/analysis.hpp"
#include "analyse/distributions.hpp"
#include "analyse/peers.hpp"
#include "analyse/run_dependence.hpp"
#include "support/series_builder.hpp"
#include "support/twins.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

namespace {

using test_support::machine;
using test_support::named;
using test_support::peers_of;
using test_support::steady_machine;
using test_support::twins;

// The variance of values, n - 1 in the denominator.
double kept_variance(const std::vector<double> &values) {
  double mean = 0;
  for (const double value : values)
    mean += value / static_cast<double>(values.size());
  double squares = 0;
  for (const double value : values)
    squares += (value - mean) * (value - mean);
  return squares / static_cast<double>(values.size() - 1);
}

double mean_of(const std::vector<double> &values) {
  double sum = 0;
  for (const double value : values)
    sum += value;
  return sum / static_cast<double>(values.size());
}

// One group of four and nothing to borrow from, worked out by hand: the
// three that lie closest begin the kept machines; the slow one is further
// from their mean than Student's t of 16 + 2 degrees of freedom at 1e-4
// times their standard error, their variance moderated by the built-in 3 %
// worth 16 degrees of freedom, and is set aside; it is measured against
// their mean, its standard error their moderated variance with the
// uncertainty of their mean, and Student's t of 18 degrees of freedom
// leaves 0.05 / 4 above the point.
TEST(Peers, AGroupOfFourAloneIsHeldToTheBuiltInSpread) {
  std::vector<Series> fleet;
  for (const double speed : {1.00, 1.01, 0.99})
    fleet.push_back(steady_machine("Xeon", speed));
  // The slow one's runs scatter about 0.80, each the other side of it from
  // the one before, so that they do not lean on each other.
  std::vector<RunFigures> runs;
  for (const double speed :
       {0.78, 0.82, 0.79, 0.81, 0.785, 0.83, 0.77, 0.815, 0.80}) {
    RunFigures run;
    for (std::size_t test = 0; test < 3; ++test)
      run[test] = {1e-3 / speed, 32.768 * speed};
    runs.push_back(run);
  }
  fleet.push_back(test_support::recorded_series(runs));
  fleet.back().context->machine.cpu = "Xeon";
  fleet.back().context->machine.logical_processors = 8;
  ASSERT_LE(neighbouring_runs_correlation(fleet.back()), 0);
  const PeerReport report = peers_of(fleet);
  ASSERT_EQ(named(report), (std::vector<std::size_t>{3}));
  EXPECT_EQ(report.compared, 4u);
  EXPECT_DOUBLE_EQ(report.tail, 0.05 / 4);
  EXPECT_FALSE(report.prior.measured);
  ASSERT_EQ(report.groups.size(), 1u);
  const PeerGroup &group = report.groups[0];
  EXPECT_EQ(group.set_aside, 1u);

  const std::vector<double> peers = {std::log(1.00), std::log(1.01),
                                     std::log(0.99)};
  const double variance =
      (16 * 0.03 * 0.03 + 2 * kept_variance(peers)) / (16 + 2);
  EXPECT_GT(std::fabs(std::log(0.80) - mean_of(peers)),
            student_t_above(1e-4, 18) * std::sqrt(variance * (1 + 1.0 / 3)));
  EXPECT_NEAR(group.spread, std::sqrt(variance), 1e-12);
  EXPECT_EQ(group.degrees_of_freedom, 18.0);
  // Its own uncertainty: each test's median interval in logarithms over
  // twice the normal point of its coverage, the three alike, so the overall
  // figure's is one test's over sqrt(3); counted twice over.
  const SeriesReport slow = describe_series(fleet.back());
  const Summary &float_test = slow.tests[1];
  const double own =
      std::log(float_test.median_interval.high /
               float_test.median_interval.low) /
      (2 * normal_above((1 - float_test.median_interval_coverage) / 2)) /
      std::sqrt(3.0);
  ASSERT_GT(own, 0.003);
  const double error =
      std::sqrt(variance + variance / 3 + (2 * own) * (2 * own));
  const double t = student_t_above(0.05 / 4, 18);
  const double log_ratio = std::log(0.80) - mean_of(peers);
  const PeerFigure &overall = report.slower[0].overall;
  EXPECT_NEAR(overall.ratio, std::exp(log_ratio), 1e-12);
  EXPECT_NEAR(overall.ratio_interval.high, std::exp(log_ratio + t * error),
              1e-12);
  EXPECT_NEAR(overall.ratio_interval.low, std::exp(log_ratio - t * error),
              1e-12);
  // What the group can tell: a machine of its typical noise against its
  // three peers.
  EXPECT_NEAR(group.least_named_slowdown,
              1 - std::exp(-t * std::sqrt(variance * (1 + 1.0 / 2))), 1e-12);
  // Significant, but not the smallest slowdown asked for.
  EXPECT_TRUE(peers_of(fleet, 0.25).slower.empty());
}

// Three groups of three models, their spreads 0.5, 1 and 4 %: the spread
// of their logarithms beyond what three degrees of freedom give sets the
// prior's degrees of freedom, d0 = 2 x inverse trigamma of the excess, and
// its variance; each group is moderated towards it, and a group reaches at
// most the nine degrees of freedom of all.
TEST(Peers, GroupsBorrowTheSpreadTheFleetMeasures) {
  const struct {
    const char *cpu;
    double spread;
  } models[] = {{"Xeon", 0.005}, {"EPYC", 0.01}, {"Core", 0.04}};
  std::vector<Series> fleet;
  std::vector<double> variances;
  for (const auto &model : models) {
    std::vector<double> logs;
    for (const double step : {-1.5, -0.5, 0.5, 1.5}) {
      const double speed = std::exp(step * model.spread);
      fleet.push_back(steady_machine(model.cpu, speed));
      logs.push_back(std::log(speed));
    }
    variances.push_back(kept_variance(logs));
  }
  fleet.push_back(steady_machine("EPYC", 0.5));
  const PeerReport report = peers_of(fleet);

  std::vector<double> e;
  for (const double variance : variances)
    e.push_back(std::log(variance) - digamma(1.5) + std::log(1.5));
  const double mean = mean_of(e);
  double squares = 0;
  for (const double value : e)
    squares += (value - mean) * (value - mean);
  const double d0 = 2 * inverse_trigamma(squares / 2 - trigamma(1.5));
  const double prior = std::exp(mean + digamma(d0 / 2) - std::log(d0 / 2));
  ASSERT_TRUE(report.prior.measured);
  EXPECT_NEAR(report.prior.degrees_of_freedom, d0, 1e-9 * d0);
  EXPECT_NEAR(report.prior.variance, prior, 1e-9 * prior);

  ASSERT_EQ(named(report), (std::vector<std::size_t>{12}));
  const PeerGroup &epyc = report.groups[1];
  EXPECT_EQ(epyc.set_aside, 1u);
  const double variance = (d0 * prior + 3 * variances[1]) / (d0 + 3);
  EXPECT_NEAR(epyc.spread, std::sqrt(variance), 1e-9);
  EXPECT_NEAR(epyc.degrees_of_freedom, std::min(d0 + 3, 9.0), 1e-9);
  const double t = student_t_above(0.05 / 13, std::min(d0 + 3, 9.0));
  EXPECT_NEAR(report.slower[0].overall.ratio_interval.high,
              0.5 * std::exp(t * std::sqrt(variance + variance / 4)), 1e-9);

  // Groups that agree share one spread: d0 is infinite and the prior's
  // variance exp(mean(e)); each group reaches the fleet's degrees of freedom.
  std::vector<Series> alike;
  for (const char *cpu : {"Xeon", "EPYC", "Core"})
    for (const double step : {-1.5, -0.5, 0.5, 1.5})
      alike.push_back(steady_machine(cpu, std::exp(step * 0.01)));
  const PeerReport shared = peers_of(alike);
  EXPECT_TRUE(std::isinf(shared.prior.degrees_of_freedom));
  const double one = kept_variance({-0.015, -0.005, 0.005, 0.015});
  EXPECT_NEAR(shared.prior.variance,
              std::exp(std::log(one) - digamma(1.5) + std::log(1.5)),
              1e-9 * one);
  EXPECT_EQ(shared.groups[0].degrees_of_freedom, 9.0);
}

// A machine noisier than its group's typical one is held to the excess of
// its own noise as well: the same slowdown on a series of three runs that
// scatter is not named, though on a steady one it is.
TEST(Peers, AMachinesOwnNoiseBeyondTheTypicalWidensItsInterval) {
  std::vector<Series> fleet = twins(12, 0.002);
  fleet.push_back(machine("Xeon", 5, 0.93, 400));
  ASSERT_EQ(named(peers_of(fleet)), (std::vector<std::size_t>{12}));
  std::vector<RunFigures> scattered;
  for (const double speed : {0.5, 0.93, 1.4}) {
    RunFigures run;
    for (std::size_t test = 0; test < 3; ++test)
      run[test] = {1e-3 / speed, 32.768 * speed};
    scattered.push_back(run);
  }
  fleet.back() = test_support::recorded_series(scattered);
  fleet.back().context->machine.cpu = "Xeon";
  fleet.back().context->machine.logical_processors = 40;
  EXPECT_TRUE(peers_of(fleet).slower.empty());
}

} // namespace

} // namespace complex32dynamic_stats
