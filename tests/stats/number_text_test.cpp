// Figures as the reports print them: with the digits the verdict's rule
// needs.

#include <gtest/gtest.h>

#include "number_text.hpp"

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

} // namespace

} // namespace complex32dynamic_stats
