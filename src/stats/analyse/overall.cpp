#include "analyse/overall.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>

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
  PerTest<double> medians(SplitMix64 &generator) {
    std::fill(draws_.begin(), draws_.end(), 0);
    indexes_.count_draws(generator, draws_.data());
    return medians_of([this](std::size_t run) { return draws_[run]; });
  }

  // The three tests' medians of a resample in which drawn(run) is how often
  // the run was drawn.
  template <typename Drawn> PerTest<double> medians_of(Drawn drawn) const {
    PerTest<double> medians{};
    for (std::size_t test = 0; test < medians.size(); ++test) {
      const std::vector<std::uint32_t> &order = order_[test];
      const std::vector<double> &rates = rates_[test];
      medians[test] = median_of_draws(
          order.size(),
          [&drawn, &order](std::size_t rank) { return drawn(order[rank]); },
          [&rates, &order](std::size_t rank) { return rates[order[rank]]; });
    }
    return medians;
  }

private:
  PerTest<std::vector<double>> rates_;
  PerTest<std::vector<std::uint32_t>> order_;
  std::vector<std::uint32_t> draws_;
  IndexRange indexes_;
};

// A product of three ratios and the geometric mean of the same three are
// each a few rounding errors off their exact values: two products further
// apart than this share of the larger order their means the same way.
constexpr double order_margin = 0x1p-32;

// The geometric means of the resamples whose products lie from lowest to
// highest, sorted, and how many lie below.
struct MeansNear {
  std::size_t below = 0;
  std::vector<double> means;
};

MeansNear geometric_means_near(const std::vector<PerTest<double>> &ratios,
                               const std::vector<double> &products,
                               double lowest, double highest) {
  MeansNear near;
  for (std::size_t k = 0; k < products.size(); ++k) {
    if (products[k] < lowest)
      ++near.below;
    else if (products[k] <= highest)
      near.means.push_back(geometric_mean(ratios[k]));
  }
  std::sort(near.means.begin(), near.means.end());
  return near;
}

Interval
every_geometric_mean_interval(const std::vector<PerTest<double>> &ratios) {
  std::vector<double> means;
  means.reserve(ratios.size());
  for (const PerTest<double> &figures : ratios)
    means.push_back(geometric_mean(figures));
  return percentile_interval(means);
}

// Each resample's product of its ratios; none where one would not order the
// means: beyond a double's normal range, or of figures not all positive.
std::optional<std::vector<double>>
ordering_products(const std::vector<PerTest<double>> &ratios) {
  std::vector<double> products;
  products.reserve(ratios.size());
  for (const PerTest<double> &figures : ratios) {
    double product = 1;
    for (const double figure : figures)
      product *= figure;
    if (!std::all_of(figures.begin(), figures.end(),
                     [](double figure) { return figure > 0; }) ||
        !std::isnormal(product))
      return std::nullopt;
    products.push_back(product);
  }
  return products;
}

} // namespace

// The roots of every resample would cost more than its draws: they are
// taken only of the resamples whose product lies near a percentile's.
Interval geometric_mean_interval(const std::vector<PerTest<double>> &ratios) {
  const std::optional<std::vector<double>> products = ordering_products(ratios);
  if (!products)
    return every_geometric_mean_interval(ratios);
  const std::array<PercentilePlace, 2> places = {
      percentile_place(ratios.size(), 0.025),
      percentile_place(ratios.size(), 0.975)};
  const std::vector<double> at =
      values_at_ranks(*products, {places[0].below, places[0].above,
                                  places[1].below, places[1].above});
  std::array<double, 2> bounds{};
  for (std::size_t side = 0; side < places.size(); ++side) {
    const PercentilePlace &place = places[side];
    // The resamples at the place's two ranks by geometric mean lie within
    // one margin of the products at those ranks; those within two, beside
    // the count of all below, set where they stand among the means.
    const MeansNear near = geometric_means_near(
        ratios, *products, at[2 * side] * (1 - 2 * order_margin),
        at[2 * side + 1] * (1 + 2 * order_margin));
    if (place.below < near.below ||
        place.above - near.below >= near.means.size())
      return every_geometric_mean_interval(ratios);
    bounds[side] = percentile_at(place, near.means[place.below - near.below],
                                 near.means[place.above - near.below]);
  }
  return {bounds[0], bounds[1]};
}

double geometric_mean(const PerTest<double> &figures) {
  double mean = 1;
  for (const double figure : figures) {
    // cbrt is exact where pow(figure, 1.0 / 3) is not.
    if constexpr (test_count == 3)
      mean *= std::cbrt(figure);
    else
      mean *= std::pow(figure, 1.0 / static_cast<double>(test_count));
  }
  return mean;
}

std::vector<double> run_scores(const Series &series) {
  std::vector<double> scores;
  scores.reserve(series.runs.size());
  for (const RunFigures &run : series.runs) {
    PerTest<double> rates{};
    for (std::size_t test = 0; test < test_count; ++test)
      rates[test] = run[test].rate;
    scores.push_back(geometric_mean(rates));
  }
  return scores;
}

Interval overall_interval(const Series &base, const Series &candidate,
                          std::uint64_t seed, std::size_t resamples) {
  SplitMix64 generator(seed);
  RunResampler base_resampler(base);
  RunResampler candidate_resampler(candidate);
  std::vector<PerTest<double>> ratios(resamples);
  for (PerTest<double> &three : ratios) {
    const PerTest<double> base_medians = base_resampler.medians(generator);
    const PerTest<double> candidate_medians =
        candidate_resampler.medians(generator);
    for (std::size_t test = 0; test < three.size(); ++test)
      three[test] = candidate_medians[test] / base_medians[test];
  }
  return geometric_mean_interval(ratios);
}

SharedBaseRuns::SharedBaseRuns(const Series &base, std::size_t candidate_runs,
                               std::uint64_t seed, std::size_t resamples)
    : medians_(resamples), candidate_sides_(candidate_runs, resamples) {
  RunResampler resampler(base);
  draw_first_sides(
      seed,
      [&resampler](SplitMix64 &generator) {
        return resampler.medians(generator);
      },
      medians_, candidate_sides_);
}

Interval SharedBaseRuns::interval(const Series &candidate) const {
  const RunResampler resampler(candidate);
  std::vector<PerTest<double>> ratios(medians_.size());
  candidate_sides_.visit([&](std::size_t resample, auto drawn) {
    const PerTest<double> candidate_medians = resampler.medians_of(drawn);
    const PerTest<double> &base_medians = medians_[resample];
    for (std::size_t test = 0; test < test_count; ++test)
      ratios[resample][test] = candidate_medians[test] / base_medians[test];
  });
  return geometric_mean_interval(ratios);
}

OverallComparison compare_overall(const Series &base, const Series &candidate,
                                  const PerTest<TestComparison> &tests) {
  return compare_overall(base, candidate, tests,
                         overall_interval(base, candidate));
}

OverallComparison compare_overall(const Series &base, const Series &candidate,
                                  const PerTest<TestComparison> &tests,
                                  const Interval &ratio_interval) {
  return compare_overall(
      tests, ratio_interval,
      mann_whitney_p_value(run_scores(base), run_scores(candidate)));
}

OverallComparison compare_overall(const PerTest<TestComparison> &tests,
                                  const Interval &ratio_interval,
                                  double p_value) {
  OverallComparison overall;
  PerTest<double> ratios{};
  for (std::size_t test = 0; test < test_count; ++test)
    ratios[test] = tests[test].ratio;
  overall.ratio = geometric_mean(ratios);
  overall.ratio_interval = ratio_interval;
  overall.p_value = p_value;
  overall.verdict =
      verdict_of(overall.ratio, overall.p_value, overall.ratio_interval);
  return overall;
}

} // namespace complex32dynamic_stats
