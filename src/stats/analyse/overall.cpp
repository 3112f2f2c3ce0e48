#include "analyse/overall.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace complex32dynamic_stats {

namespace {

// A series resampled by whole runs: how often each run was drawn, and each
// test's runs from its slowest rate to its fastest, so that a test's median
// is found by walking the counts in that order, as the tests' bootstrap
// does, instead of sorting every resample.
class RunResampler {
public:
  explicit RunResampler(const Series &series)
      : draws_(series.runs.size()), indexes_(series.runs.size()) {
    for (std::size_t test = 0; test < rates_.size(); ++test) {
      rates_[test] = rates_of(series, test);
      std::vector<std::uint32_t> &order = order_[test];
      order.resize(series.runs.size());
      std::iota(order.begin(), order.end(), std::uint32_t{0});
      const std::vector<double> &rates = rates_[test];
      std::stable_sort(order.begin(), order.end(),
                       [&rates](std::uint32_t a, std::uint32_t b) {
                         return rates[a] < rates[b];
                       });
    }
  }

  // Draws as many runs as the series holds, with replacement, and returns
  // the three tests' medians over them.
  std::array<double, 3> medians(SplitMix64 &generator) {
    std::fill(draws_.begin(), draws_.end(), 0);
    for (std::size_t k = 0; k < draws_.size(); ++k)
      ++draws_[indexes_.draw(generator)];
    std::array<double, 3> medians{};
    for (std::size_t test = 0; test < medians.size(); ++test)
      medians[test] = drawn_median(test);
    return medians;
  }

private:
  double drawn_median(std::size_t test) const {
    const std::vector<std::uint32_t> &order = order_[test];
    const std::vector<double> &rates = rates_[test];
    return median_of_draws(
        order.size(),
        [this, &order](std::size_t rank) { return draws_[order[rank]]; },
        [&rates, &order](std::size_t rank) { return rates[order[rank]]; });
  }

  std::array<std::vector<double>, 3> rates_;
  std::array<std::vector<std::uint32_t>, 3> order_;
  std::vector<std::uint32_t> draws_;
  IndexRange indexes_;
};

} // namespace

double geometric_mean(double first, double second, double third) {
  return std::cbrt(first) * std::cbrt(second) * std::cbrt(third);
}

std::vector<double> run_scores(const Series &series) {
  std::vector<double> scores;
  scores.reserve(series.runs.size());
  for (const RunFigures &run : series.runs)
    scores.push_back(geometric_mean(run[0].rate, run[1].rate, run[2].rate));
  return scores;
}

Interval overall_interval(const Series &base, const Series &candidate,
                          std::uint64_t seed, std::size_t resamples) {
  SplitMix64 generator(seed);
  RunResampler base_resampler(base);
  RunResampler candidate_resampler(candidate);
  std::vector<double> figures(resamples);
  for (double &figure : figures) {
    const std::array<double, 3> base_medians =
        base_resampler.medians(generator);
    const std::array<double, 3> candidate_medians =
        candidate_resampler.medians(generator);
    figure = geometric_mean(candidate_medians[0] / base_medians[0],
                            candidate_medians[1] / base_medians[1],
                            candidate_medians[2] / base_medians[2]);
  }
  return {percentile_by_selection(figures, 0.025),
          percentile_by_selection(figures, 0.975)};
}

SharedBaseRuns::SharedBaseRuns(const Series &base, std::size_t candidate_runs,
                               std::uint64_t seed, std::size_t resamples)
    : medians_(resamples), candidate_starts_(resamples, SplitMix64(0)) {
  RunResampler resampler(base);
  draw_first_sides(
      seed, candidate_runs,
      [&resampler](SplitMix64 &generator) {
        return resampler.medians(generator);
      },
      medians_, candidate_starts_);
}

Interval SharedBaseRuns::interval(const Series &candidate) const {
  RunResampler resampler(candidate);
  std::vector<double> figures(medians_.size());
  for (std::size_t resample = 0; resample < figures.size(); ++resample) {
    SplitMix64 generator = candidate_starts_[resample];
    const std::array<double, 3> candidate_medians =
        resampler.medians(generator);
    const std::array<double, 3> &base_medians = medians_[resample];
    figures[resample] = geometric_mean(candidate_medians[0] / base_medians[0],
                                       candidate_medians[1] / base_medians[1],
                                       candidate_medians[2] / base_medians[2]);
  }
  return {percentile_by_selection(figures, 0.025),
          percentile_by_selection(figures, 0.975)};
}

OverallComparison compare_overall(const Series &base, const Series &candidate,
                                  const std::array<TestComparison, 3> &tests) {
  return compare_overall(base, candidate, tests,
                         overall_interval(base, candidate));
}

OverallComparison compare_overall(const Series &base, const Series &candidate,
                                  const std::array<TestComparison, 3> &tests,
                                  const Interval &ratio_interval) {
  OverallComparison overall;
  overall.ratio =
      geometric_mean(tests[0].ratio, tests[1].ratio, tests[2].ratio);
  overall.ratio_interval = ratio_interval;
  overall.p_value =
      mann_whitney_p_value(run_scores(base), run_scores(candidate));
  overall.verdict =
      verdict_of(overall.ratio, overall.p_value, overall.ratio_interval);
  return overall;
}

} // namespace complex32dynamic_stats
