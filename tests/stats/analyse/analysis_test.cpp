// What show and compare conclude from the statistics: the verdict, and the
// warnings at their thresholds.

#include "analyse/analysis.hpp"
#include "report/words.hpp"
#include "support/series_builder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

using namespace test_support;

namespace {

using testing::HasSubstr;

TEST(Verdict, NeedsBothAPValueBelowTheLevelAndAnIntervalWithoutOne) {
  struct Case {
    const char *name;
    double p_value;
    Interval ratio_interval;
    Verdict verdict;
  };
  const double low_p = significance / 10;
  const double high_p = significance * 4;
  const double just_below = std::nextafter(significance, 0.0);
  const Interval above{1.02, 1.10};
  const Interval below{0.90, 0.98};
  const Case cases[] = {
      {"low p, interval above 1", low_p, above, Verdict::faster},
      {"low p, interval below 1", low_p, below, Verdict::slower},
      {"p just below the level", just_below, above, Verdict::faster},
      {"low p, interval holds 1",
       low_p,
       {0.98, 1.05},
       Verdict::no_clear_difference},
      {"low p, interval from 1",
       low_p,
       {1.0, 1.10},
       Verdict::no_clear_difference},
      {"low p, interval up to 1",
       low_p,
       {0.90, 1.0},
       Verdict::no_clear_difference},
      {"p at the level, interval above 1", significance, above,
       Verdict::no_clear_difference},
      {"high p, interval above 1", high_p, above, Verdict::no_clear_difference},
      {"high p, interval below 1", high_p, below, Verdict::no_clear_difference},
      {"interval beyond a double",
       low_p,
       {1.02, std::numeric_limits<double>::infinity()},
       Verdict::too_far_apart},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const double ratio = (c.ratio_interval.low + c.ratio_interval.high) / 2;
    EXPECT_EQ(verdict_text(verdict_of(ratio, c.p_value, c.ratio_interval)),
              std::string(verdict_text(c.verdict)));
  }
  EXPECT_EQ(verdict_of(std::numeric_limits<double>::infinity(), low_p, above),
            Verdict::too_far_apart);
}

RunFigures run_at_rate(double rate) { return run_taking(32768 / rate / 1e6); }

// Runs at one rate: a median interval of no width.
Series steady_series(std::size_t runs) {
  return Series{"", std::nullopt,
                std::vector<RunFigures>(runs, run_at_rate(20))};
}

// Thirty runs whose median is 20 and whose median interval, from the 10th
// to the 21st value, reaches the spread on either side of it.
Series spread_series(double spread) {
  std::vector<RunFigures> runs;
  for (std::size_t run = 0; run < 30; ++run) {
    const double side = run < 14 ? -1 : run < 16 ? 0 : 1;
    runs.push_back(run_at_rate(20 * (1 + side * spread)));
  }
  return Series{"", std::nullopt, runs};
}

// Runs at one rate, with a context that says all; the governor and an
// interruption as given.
Series recorded_steady_series(const std::string &governor, bool interrupted) {
  Series series =
      recorded_series(std::vector<RunFigures>(fewest_runs, run_at_rate(20)));
  series.context->machine.cpu_governor = governor;
  series.context->interrupted = interrupted;
  if (interrupted)
    series.context->runs_requested = fewest_runs + 2;
  return series;
}

TEST(SeriesWarnings, StartAtTheirThresholds) {
  struct Case {
    const char *name;
    Series series;
    std::string warning;
  };
  const std::string few = std::to_string(fewest_runs - 1);
  const Case cases[] = {
      {"one run too few", steady_series(fewest_runs - 1),
       "only " + few +
           " runs; with fewer than 10 the median's interval is "
           "little use"},
      {"just enough runs", steady_series(fewest_runs), ""},
      {"interval just too wide", spread_series(widest_interval * 1.01),
       "median's interval spans"},
      {"interval just narrow enough", spread_series(widest_interval * 0.99),
       ""},
      // Beyond what more runs mend, no count of runs is advised: 30 runs
      // would need more than 1000 past an interval of about 29 %.
      {"interval wide enough to ask for runs", spread_series(0.28),
       "; about 941 runs would narrow it (--runs 941)"},
      {"interval of an unstable series", spread_series(0.29),
       "wider than 5 %; more than 1000 runs would be needed to narrow it: the "
       "series is unstable; look for other load"},
      {"all runs done at full speed",
       recorded_steady_series("performance", false), ""},
      {"interrupted", recorded_steady_series("performance", true),
       "interrupted after " + std::to_string(fewest_runs) + " of " +
           std::to_string(fewest_runs + 2) + " runs"},
      {"a governor that changes the clock",
       recorded_steady_series("powersave", false),
       "the CPU frequency governor was \"powersave\""},
      {"no governor known", recorded_steady_series("", false), ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const SeriesReport report = describe_series(c.series);
    if (c.warning.empty()) {
      EXPECT_TRUE(report.warnings.empty())
          << written(warning_text(report.warnings.front()), name_as_is);
      continue;
    }
    // The interval is too wide in each of the three tests; every other
    // warning stands alone.
    ASSERT_FALSE(report.warnings.empty());
    for (const Warning &warning : report.warnings)
      EXPECT_THAT(written(warning_text(warning), name_as_is),
                  HasSubstr(c.warning));
  }
}

} // namespace

} // namespace complex32dynamic_stats
