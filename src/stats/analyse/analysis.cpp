/*
 * Turns series of benchmark runs into the facts a report states: summaries, warnings, ratios and
 * verdicts, none of them worded here. A single series is summarized per test from its rates, then
 * checked for too few runs, wide median intervals and, where its context is known, the conditions
 * of the run. A comparison describes both series first, draws each test's bootstrap in parts
 * shared among threads, and hands the finished intervals to compare_tests, which adds p-values and
 * verdicts. The reports point to the series they describe, so those must outlive them.
 */
#include "analyse/analysis.hpp"

#include "analyse/parallel.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace complex32dynamic_stats {

std::vector<double> rates_of(const Series &series, std::size_t test) {
  std::vector<double> rates;
  rates.reserve(series.runs.size());
  for (const RunFigures &run : series.runs)
    rates.push_back(run[test].rate);
  return rates;
}

namespace {

std::size_t runs_needed(std::size_t runs, double widest) {
  const double needed =
      std::ceil(static_cast<double>(runs) * (widest / widest_interval) *
                (widest / widest_interval));
  // Negated so that NaN also ends here, and tested before the cast, since converting a double too
  // large for size_t is undefined.
  if (!(needed <= static_cast<double>(most_runs_advised)))
    return 0;
  // Rounding could bring the product back to the present count; the advice must still ask for at
  // least one run more.
  return std::max(runs + 1, static_cast<std::size_t>(needed));
}

} // namespace

SeriesReport describe_series(const Series &series) {
  SeriesReport report;
  report.series = &series;
  for (std::size_t test = 0; test < report.tests.size(); ++test)
    report.tests[test] = summarize(rates_of(series, test));

  if (series.runs.size() < fewest_runs)
    report.warnings.push_back(FewRuns{series.runs.size()});
  for (std::size_t test = 0; test < report.tests.size(); ++test) {
    const Summary &summary = report.tests[test];
    const double below =
        (summary.median - summary.median_interval.low) / summary.median;
    const double above =
        (summary.median_interval.high - summary.median) / summary.median;
    // Either side alone is enough: a median of 100 with an interval from 92 to 104 gives 0.08
    // below and 0.04 above, and warns. The wider side sets the advised runs.
    if (below > widest_interval || above > widest_interval)
      // In place, from a whole WideInterval: moving a temporary Warning
      // in makes GCC 12 for 32-bit Windows warn of an uninitialised string.
      report.warnings.emplace_back(
          std::in_place_type<WideInterval>,
          WideInterval{test, below, above,
                       runs_needed(summary.runs, std::max(below, above))});
  }
  if (!series.context)
    return report;
  const SeriesContext &context = *series.context;
  const std::string &governor = context.machine.cpu_governor;
  // An empty governor is an unknown one and gives no warning.
  if (!governor.empty() && governor != "performance")
    report.warnings.push_back(VaryingClock{governor});
  if (context.interrupted)
    report.warnings.push_back(
        Interrupted{series.runs.size(), context.runs_requested});
  return report;
}

ComparisonReport compare_series(const Series &base, const Series &candidate,
                                unsigned jobs) {
  ComparisonReport report;
  report.base = describe_series(base);
  report.candidate = describe_series(candidate);
  constexpr std::size_t tests = std::tuple_size_v<decltype(report.tests)>;
  std::vector<std::unique_ptr<RatioBootstrap>> bootstraps;
  // Each (test, part) of the bootstraps, for the threads to share.
  std::vector<std::pair<std::size_t, std::size_t>> parts;
  for (std::size_t test = 0; test < tests; ++test) {
    // Each test draws from its own stream, so that its interval does not
    // depend on how many draws the tests before it took.
    bootstraps.push_back(std::make_unique<RatioBootstrap>(
        rates_of(base, test), rates_of(candidate, test),
        bootstrap_seed + test));
    for (std::size_t part = 0; part < bootstraps[test]->parts(); ++part)
      parts.emplace_back(test, part);
  }
  // Tasks index the flat list of pairs: with four parts per test, task 5 is part 1 of test 1. Both
  // vectors are complete by now, so the references stay valid while threads read them.
  run_tasks(parts.size(), jobs, [&bootstraps, &parts](std::size_t task) {
    bootstraps[parts[task].first]->draw(parts[task].second);
  });
  std::array<Interval, tests> intervals;
  for (std::size_t test = 0; test < tests; ++test)
    intervals[test] = bootstraps[test]->interval();
  report.tests = compare_tests(report.base, report.candidate, intervals);

  if (!base.context || !candidate.context) {
    report.notes.unknown_origin = true;
    return report;
  }
  const std::string &base_sha = base.context->program_sha256;
  const std::string &candidate_sha = candidate.context->program_sha256;
  // A missing digest proves nothing, so an unset note does not mean that the programs are the
  // same.
  if (!base_sha.empty() && !candidate_sha.empty() && base_sha != candidate_sha)
    report.notes.different_programs = {base_sha, candidate_sha};
  if (!same_machine_model(base.context->machine, candidate.context->machine))
    report.notes.different_machines = {base.context->machine,
                                       candidate.context->machine};
  return report;
}

PerTest<TestComparison>
compare_tests(const SeriesReport &base, const SeriesReport &candidate,
              const PerTest<Interval> &ratio_intervals) {
  // Ranks the runs themselves, reached through the reports' series pointers, which must be set and
  // still valid.
  PerTest<double> p_values{};
  for (std::size_t test = 0; test < p_values.size(); ++test)
    p_values[test] = mann_whitney_p_value(rates_of(*base.series, test),
                                          rates_of(*candidate.series, test));
  return compare_tests(base, candidate, ratio_intervals, p_values);
}

PerTest<TestComparison> compare_tests(const SeriesReport &base,
                                      const SeriesReport &candidate,
                                      const PerTest<Interval> &ratio_intervals,
                                      const PerTest<double> &p_values) {
  PerTest<TestComparison> tests;
  for (std::size_t test = 0; test < tests.size(); ++test) {
    TestComparison &comparison = tests[test];
    comparison.ratio = candidate.tests[test].median / base.tests[test].median;
    comparison.ratio_interval = ratio_intervals[test];
    comparison.p_value = p_values[test];
    comparison.verdict = verdict_of(comparison.ratio, comparison.p_value,
                                    comparison.ratio_interval);
  }
  return tests;
}

Verdict verdict_of(double ratio, double p_value,
                   const Interval &ratio_interval) {
  // Must come first: a NaN bound fails every comparison below and would end as slower.
  if (!std::isfinite(ratio) || !std::isfinite(ratio_interval.low) ||
      !std::isfinite(ratio_interval.high))
    return Verdict::too_far_apart;
  // Touching 1 counts as containing it: an interval from 1 to 1.2 is no clear difference, however
  // small the p-value.
  if (p_value >= significance ||
      (ratio_interval.low <= 1 && 1 <= ratio_interval.high))
    return Verdict::no_clear_difference;
  // The interval lies wholly on one side of 1 here, so its low end alone tells which.
  return ratio_interval.low > 1 ? Verdict::faster : Verdict::slower;
}

// The governor takes no part; a different os_version alone makes two machines differ.
bool same_machine_model(const Machine &first, const Machine &second) {
  return first.cpu == second.cpu &&
         first.logical_processors == second.logical_processors &&
         first.os == second.os && first.os_version == second.os_version;
}

} // namespace complex32dynamic_stats
