// A group's kept machines and robust spread worked out by hand: the median
// absolute deviation about the shortest half's middle with its factors for
// small groups, the set-aside points on the slower and the faster side,
// and the fewest kept machines that measure a spread alone.

#include "analyse/distributions.hpp"
#include "analyse/peer_spread.hpp"
#include "analyse/peers.hpp"
#include "support/twins.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace complex32dynamic_stats {

namespace {

using test_support::peers_of;
using test_support::steady_machine;

std::vector<LogFigure> figures_of(const std::vector<double> &values) {
  std::vector<LogFigure> figures;
  for (const double value : values)
    figures.push_back({value, 0.001});
  return figures;
}

// Each group's deviations about the middle of its shortest n/2 + 1 values,
// by hand: their median times 1.4826 and the group's factor.
TEST(KeptMachines, TheRobustSpreadIsTheScaledDeviationAboutTheShortestHalf) {
  struct Case {
    std::vector<double> values;
    double median_deviation;
    double factor;
  };
  const Case cases[] = {
      // Shortest two: 0 and 0.01, middle 0.005; deviations 0.005, 0.005,
      // 0.025.
      {{0.03, 0.00, 0.01}, 0.005, 1.495},
      // Shortest three: 0 to 0.02, middle 0.01; deviations 0.01, 0, 0.01,
      // 0.03, 0.09.
      {{0.00, 0.01, 0.02, 0.04, 0.10}, 0.01, 1.206},
      // Shortest seven, the first of several: 0 to 0.06, middle 0.03;
      // deviations 0.03 ... 0.07 and 0.27, the middle two 0.03.
      {{0.00, 0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07, 0.08, 0.09, 0.10, 0.30},
       0.03,
       12 / (12 - 0.8)},
  };
  for (const Case &c : cases) {
    StudentPoints points;
    const GroupSpread spread = group_spread(figures_of(c.values), points);
    const double robust = 1.4826 * c.factor * c.median_deviation;
    EXPECT_NEAR(spread.robust_variance, robust * robust, 1e-15)
        << c.values.size() << " machines";
  }
}

// Three machines kept, their mean 0 and variance 1e-4 with 2 degrees of
// freedom; a fourth between the points of two chances is kept at the
// rule's chance and would be set aside at twice it, on either side.
TEST(KeptMachines, AMachineIsSetAsideBeyondStudentsPointOfItsSide) {
  const double error = std::sqrt(1e-4 * (1 + 1.0 / 3));
  struct Case {
    double chance;
    double sign;
  };
  for (const Case c : {Case{0.0001, -1}, Case{0.000005, 1}}) {
    const double kept_point = student_t_above(c.chance, 2);
    const double set_aside_point = student_t_above(2 * c.chance, 2);
    ASSERT_LT(set_aside_point, kept_point);
    for (const auto &[distance, kept] :
         {std::pair{(kept_point + set_aside_point) / 2, true},
          std::pair{kept_point * 1.01, false}}) {
      StudentPoints points;
      const GroupSpread spread = group_spread(
          figures_of({-0.01, 0.00, 0.01, c.sign * distance * error}), points);
      EXPECT_EQ(spread.kept[3], kept)
          << (c.sign < 0 ? "slower" : "faster") << " by " << distance;
      EXPECT_EQ(spread.kept_count, kept ? 4u : 3u);
    }
  }
}

// A group alone of seven kept machines is one fewer than measure a spread
// alone: its variance is moderated by the built-in 3 % worth 16 degrees of
// freedom; of eight, its own.
TEST(KeptMachines, FewerThanEightKeptBorrowTheBuiltInSpread) {
  const std::vector<double> speeds = {1.00, 1.01,  0.99,  1.02,
                                      0.98, 1.005, 0.995, 1.015};
  for (const std::size_t count : {std::size_t{7}, std::size_t{8}}) {
    std::vector<Series> fleet;
    std::vector<double> logs;
    for (std::size_t k = 0; k < count; ++k) {
      fleet.push_back(steady_machine("Xeon", speeds[k]));
      logs.push_back(std::log(speeds[k]));
    }
    double mean = 0;
    for (const double value : logs)
      mean += value / static_cast<double>(count);
    double squares = 0;
    for (const double value : logs)
      squares += (value - mean) * (value - mean);
    const double own = squares / static_cast<double>(count - 1);
    const PeerReport report = peers_of(fleet);
    ASSERT_EQ(report.groups.size(), 1u);
    const PeerGroup &group = report.groups[0];
    ASSERT_EQ(group.set_aside, 0u);
    const double own_degrees = static_cast<double>(count - 1);
    if (count == 7) {
      EXPECT_NEAR(group.spread,
                  std::sqrt((16 * 0.03 * 0.03 + own_degrees * own) /
                            (16 + own_degrees)),
                  1e-9);
      EXPECT_EQ(group.degrees_of_freedom, 16 + own_degrees);
    } else {
      EXPECT_NEAR(group.spread, std::sqrt(own), 1e-9);
      EXPECT_EQ(group.degrees_of_freedom, own_degrees);
    }
  }
}

} // namespace

} // namespace complex32dynamic_stats
