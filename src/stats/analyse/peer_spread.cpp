#include "analyse/peer_spread.hpp"

#include "analyse/distributions.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace complex32dynamic_stats {

namespace {

double median_of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The kept machines' centre and spread, as group_spread describes them.
void describe_kept(const std::vector<LogFigure> &figures, double factor,
                   GroupSpread &spread) {
  spread.kept_count = 0;
  spread.sum = 0;
  spread.typical_noise = 0;
  for (std::size_t k = 0; k < figures.size(); ++k) {
    if (!spread.kept[k])
      continue;
    ++spread.kept_count;
    spread.sum += figures[k].value;
    spread.typical_noise += figures[k].uncertainty * figures[k].uncertainty;
  }
  const auto n = static_cast<double>(spread.kept_count);
  spread.centre = spread.sum / n;
  spread.typical_noise /= n;
  double squares = 0;
  for (std::size_t k = 0; k < figures.size(); ++k)
    if (spread.kept[k])
      squares += (figures[k].value - spread.centre) *
                 (figures[k].value - spread.centre);
  spread.degrees_of_freedom = spread.kept_count - 1;
  spread.variance =
      spread.kept_count > 1 ? factor * factor * squares / (n - 1) : 0;
}

} // namespace

double mad_factor(std::size_t n) {
  constexpr std::array<double, 10> small = {1,     1,     1.196, 1.495, 1.363,
                                            1.206, 1.200, 1.140, 1.129, 1.107};
  if (n < small.size())
    return small[n];
  const auto count = static_cast<double>(n);
  return count / (count - 0.8);
}

double truncation_factor(double c) {
  const double density = std::exp(-c * c / 2) / std::sqrt(2 * std::numbers::pi);
  const double inside = std::erf(c / std::sqrt(2.0));
  return 1 / std::sqrt(1 - 2 * c * density / inside);
}

GroupSpread group_spread(const std::vector<LogFigure> &figures,
                         double set_aside_point) {
  GroupSpread spread;
  const std::size_t n = figures.size();
  spread.kept.assign(n, true);
  std::vector<double> values;
  for (const LogFigure &figure : figures)
    values.push_back(figure.value);
  double centre = median_of(values);
  std::vector<double> deviations;
  for (const double value : values)
    deviations.push_back(std::fabs(value - centre));
  double width = 1.4826 * mad_factor(n) * median_of(deviations);
  const double factor = truncation_factor(set_aside_point);
  for (int step = 0; step < 50; ++step) {
    std::vector<bool> kept(n);
    std::size_t count = 0;
    for (std::size_t k = 0; k < n; ++k) {
      kept[k] = std::fabs(values[k] - centre) <= set_aside_point * width;
      count += kept[k] ? 1u : 0u;
    }
    if (count < 2 || (step > 0 && kept == spread.kept))
      break;
    spread.kept = std::move(kept);
    describe_kept(figures, factor, spread);
    centre = spread.centre;
    width = std::sqrt(spread.variance);
  }
  if (spread.kept_count == 0)
    describe_kept(figures, factor, spread);
  return spread;
}

SpreadPrior spread_prior(const std::vector<GroupSpread> &groups) {
  std::vector<double> logs;
  double mean_trigamma = 0;
  double most = 0;
  for (const GroupSpread &group : groups) {
    most += static_cast<double>(group.degrees_of_freedom);
    if (group.degrees_of_freedom == 0 || !(group.variance > 0))
      continue;
    const double half = static_cast<double>(group.degrees_of_freedom) / 2;
    logs.push_back(std::log(group.variance) - digamma(half) + std::log(half));
    mean_trigamma += trigamma(half);
  }
  constexpr double infinite = std::numeric_limits<double>::infinity();
  if (logs.size() < fewest_groups_to_measure)
    return {built_in_spread * built_in_spread, built_in_degrees_of_freedom,
            infinite, false};
  const auto count = static_cast<double>(logs.size());
  mean_trigamma /= count;
  double mean = 0;
  for (const double value : logs)
    mean += value;
  mean /= count;
  double squares = 0;
  for (const double value : logs)
    squares += (value - mean) * (value - mean);
  const double excess = squares / (count - 1) - mean_trigamma;
  if (!(excess > 0))
    return {std::exp(mean), infinite, most, true};
  const double degrees = 2 * inverse_trigamma(excess);
  return {std::exp(mean + digamma(degrees / 2) - std::log(degrees / 2)),
          degrees, most, true};
}

namespace {

bool measures_its_own(const GroupSpread &group, const SpreadPrior &prior) {
  return !prior.measured && group.kept_count >= fewest_kept_to_measure;
}

} // namespace

double moderated_variance(const GroupSpread &group, const SpreadPrior &prior) {
  if (measures_its_own(group, prior))
    return group.variance;
  if (std::isinf(prior.degrees_of_freedom))
    return prior.variance;
  const auto own = static_cast<double>(group.degrees_of_freedom);
  return (prior.degrees_of_freedom * prior.variance + own * group.variance) /
         (prior.degrees_of_freedom + own);
}

double moderated_degrees_of_freedom(const GroupSpread &group,
                                    const SpreadPrior &prior) {
  if (measures_its_own(group, prior))
    return static_cast<double>(group.degrees_of_freedom);
  return std::min(prior.degrees_of_freedom +
                      static_cast<double>(group.degrees_of_freedom),
                  prior.most_degrees_of_freedom);
}

} // namespace complex32dynamic_stats
