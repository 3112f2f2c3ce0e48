// Figures as the reports print them: with the digits the verdict's rule
// needs, and never more than a figure holds.

#include <gtest/gtest.h>

#include "text/number_text.hpp"

#include <limits>

namespace complex32dynamic_stats {

namespace {

// The verdict is "faster" only when the interval's low bound exceeds 1 and
// p < 0.05: a printed bound or p must never seem to break the rule it
// keeps.
TEST(RatioBound, ShowsOnWhichSideOfOneItLies) {
  struct Case {
    double bound;
    const char *text;
  };
  const Case cases[] = {
      {1.013, "1.013"},    {0.963, "0.963"},     {1.0, "1.000"},
      {1.00015, "1.0002"}, {0.99996, "0.99996"}, {1.0000004, "1.0000004"},
      {0.9996, "0.9996"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ratio_bound_text(c.bound), c.text);
  }
}

// CSV and JSON carry figures for programs: the shortest text that reads
// back to the same double, no digit of noise beyond it.
TEST(ExactText, IsTheShortestTextOfTheSameDouble) {
  struct Case {
    double value;
    const char *text;
  };
  const Case cases[] = {
      {2.355135, "2.355135"},
      {0.1 + 0.2, "0.30000000000000004"},
      {9.2, "9.2"},
      {1e300, "1e+300"},
      {-0.0009, "-9e-04"},
      {std::numeric_limits<double>::infinity(), ""},
      {std::numeric_limits<double>::quiet_NaN(), ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(exact_text(c.value), c.text);
  }
}

TEST(PValue, ShowsOnWhichSideOfTheThresholdItLies) {
  struct Case {
    double p;
    const char *text;
  };
  const Case cases[] = {
      {0.42, "0.42"},       {0.099, "0.099"}, {0.0495, "0.0495"},
      {0.05, "0.05"},       {0.0504, "0.05"}, {0.04999, "0.04999"},
      {0.00005, "<0.0001"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(p_value_text(c.p), c.text);
  }
}

// A ratio of figures edited far apart is still a number; beyond what the
// fixed form can print it reads as significant digits, never as whatever
// lay in memory.
TEST(FixedText, GivesADashOrSignificantDigitsWhereDecimalsCannotServe) {
  constexpr double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    int decimals;
    const char *text;
  };
  const Case cases[] = {
      {1.0, 3, "1.000"},
      {0.96349, 3, "0.963"},
      {1e20, 1, "100000000000000000000.0"},
      {1.0674e300, 3, "1.067e+300"},
      {-2.5e100, 1, "-2.5e+100"},
      {infinity, 3, "-"},
      {std::numeric_limits<double>::quiet_NaN(), 3, "-"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(fixed_text(c.value, c.decimals), c.text);
  }
  EXPECT_EQ(ratio_bound_text(1.0674e300), "1.067e+300");
}

} // namespace

} // namespace complex32dynamic_stats
