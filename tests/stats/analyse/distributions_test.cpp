// Student's t, the normal, digamma and trigamma against tables and exact
// values.

#include "analyse/distributions.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

namespace {

TEST(Distributions, StudentAndNormalTailsAgreeWithTables) {
  const struct {
    double chance;
    double degrees_of_freedom;
    double point;
  } cases[] = {
      {0.025, 1, 12.706204736},
      {0.005, 2, 9.924843201},
      {0.025, 10, 2.228138852},
      {0.0005, 30, 3.645958635},
      {0.25, 1, 1},
  };
  for (const auto &one : cases) {
    const double point = student_t_above(one.chance, one.degrees_of_freedom);
    EXPECT_NEAR(point, one.point, 1e-8 * one.point)
        << one.chance << " with " << one.degrees_of_freedom;
  }
  EXPECT_NEAR(normal_above(0.025), 1.959963985, 1e-9);
  EXPECT_NEAR(normal_above(1e-7), 5.199337582, 1e-8);
  // Digamma and trigamma where they are known exactly, and far out.
  EXPECT_NEAR(digamma(1), -0.5772156649015329, 1e-13);
  EXPECT_NEAR(digamma(0.5), -1.9635100260214235, 1e-13);
  EXPECT_NEAR(trigamma(1), 3.14159265358979 * 3.14159265358979 / 6, 1e-13);
  EXPECT_NEAR(trigamma(0.5), 3.14159265358979 * 3.14159265358979 / 2, 1e-13);
  EXPECT_NEAR(digamma(1000), std::log(1000) - 1 / 2000.0 - 1 / 12e6, 1e-14);
  for (const double x : {0.01, 1.5, 40.0, 1e6})
    EXPECT_NEAR(inverse_trigamma(trigamma(x)), x, 1e-9 * x) << x;
  // Far in the tail, where the test of a thousand machines looks.
  EXPECT_NEAR(student_t_upper_tail(std::sqrt(3.0) * 30, 3),
              1.0 / 2 -
                  (std::atan(30.0) + 30.0 / (1 + 900.0)) / 3.14159265358979,
              1e-15);
}

} // namespace

} // namespace complex32dynamic_stats
