/*
 * Finds which machines of a group agree on one logarithmic figure and how widely they scatter.
 * group_spread sorts the values, starts from their shortest half, widens it outward and passes the
 * kept flags to describe_kept for the sums. spread_prior pools several such results into one
 * shared variance, which moderated blends into a single group's own; group_spread accepts that
 * prior too, so it can run first without it and then with it. peers_of takes one machine back out
 * of the finished sums without going over the figures again.
 */
#include "analyse/peer_spread.hpp"

#include "analyse/distributions.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace complex32dynamic_stats {

namespace {

// The kept machines' centre and spread, as group_spread describes them.
void describe_kept(const std::vector<LogFigure> &figures, GroupSpread &spread) {
  // The kept flags must be set first, one per figure and at least one of them true, since the sum
  // is divided by their count.
  spread.kept_count = 0;
  spread.sum = 0;
  for (std::size_t k = 0; k < figures.size(); ++k) {
    if (!spread.kept[k])
      continue;
    ++spread.kept_count;
    spread.sum += figures[k].value;
  }
  const auto n = static_cast<double>(spread.kept_count);
  spread.centre = spread.sum / n;
  spread.squares = 0;
  for (std::size_t k = 0; k < figures.size(); ++k)
    if (spread.kept[k])
      spread.squares += (figures[k].value - spread.centre) *
                        (figures[k].value - spread.centre);
  spread.degrees_of_freedom = spread.kept_count - 1;
  spread.variance = spread.kept_count > 1 ? spread.squares / (n - 1) : 0;
}

} // namespace

Peers peers_of(const GroupSpread &spread, const LogFigure &figure,
               std::size_t machine) {
  // Until the last step the variance field holds the sum of squares, not yet divided.
  Peers peers{spread.kept_count, spread.centre, spread.squares};
  // A machine set aside is in none of the sums, so its peers are the kept ones as they stand.
  if (spread.kept[machine]) {
    --peers.count;
    if (peers.count == 0)
      return {0, 0, 0};
    const auto n = static_cast<double>(spread.kept_count);
    const double from_centre = figure.value - spread.centre;
    peers.mean = (spread.sum - figure.value) / (n - 1);
    // Taking out a value at distance d from the mean of n lowers the sum of squares by d * d * n /
    // (n - 1). For 1, 2 and 6 the mean is 3 and the squares 14; without the 6 they are 14 - 9 * 3
    // / 2 = 0.5, as for 1 and 2 about 1.5. Rounding may end just below 0, hence the max.
    peers.variance =
        std::max(0.0, spread.squares - from_centre * from_centre * n / (n - 1));
  }
  peers.variance = peers.count > 1
                       ? peers.variance / static_cast<double>(peers.count - 1)
                       : 0;
  return peers;
}

double mad_factor(std::size_t n) {
  constexpr std::array<double, 10> small = {1,     1,     1.196, 1.495, 1.363,
                                            1.206, 1.200, 1.140, 1.129, 1.107};
  // The table is indexed by n itself, so its first two entries only fill the places of 0 and 1.
  if (n < small.size())
    return small[n];
  const auto count = static_cast<double>(n);
  return count / (count - 0.8);
}

namespace {

// A running mean and sum of squared deviations, a value at a time.
struct RunningSpread {
  std::size_t count = 0;
  double mean = 0;
  double squares = 0;
  void add(double value) {
    ++count;
    const double delta = value - mean;
    mean += delta / static_cast<double>(count);
    // The distance from the old mean times that from the new one. After 1 and 3 the mean is 2 and
    // the squares 2; adding 5 moves the mean to 3 and the squares to 2 + 3 * 2 = 8.
    squares += delta * (value - mean);
  }
};

// The ranks from low to high of the sorted values, and their spread.
struct KeptRanks {
  std::size_t low = 0;
  std::size_t high = 0;
  RunningSpread spread;
};

// The first of the shortest intervals of n / 2 + 1 sorted values.
KeptRanks shortest_half(const std::vector<double> &sorted) {
  const std::size_t n = sorted.size();
  // From two values on this is at least 2, so widened can divide by count - 1; a single value
  // leaves it nothing to widen to.
  const std::size_t held = n / 2 + 1;
  KeptRanks kept;
  // Only a strictly shorter interval takes over. Of 1, 2, 3, 9, 10 the three from 1 to 3 span 2,
  // the later ones 7 each.
  for (std::size_t k = 1; k + held <= n; ++k)
    if (sorted[k + held - 1] - sorted[k] <
        sorted[kept.low + held - 1] - sorted[kept.low])
      kept.low = k;
  kept.high = kept.low + held - 1;
  for (std::size_t rank = kept.low; rank <= kept.high; ++rank)
    kept.spread.add(sorted[rank]);
  return kept;
}

// The spread about the middle of the shortest half, which slow machines to
// one side move little: the median absolute deviation, scaled to a normal
// law's standard deviation.
double robust_deviation(const std::vector<LogFigure> &figures, double middle) {
  const std::size_t n = figures.size();
  std::vector<double> deviations;
  for (const LogFigure &figure : figures)
    deviations.push_back(std::fabs(figure.value - middle));
  std::sort(deviations.begin(), deviations.end());
  // For 1, 2, 3, 9, 10 about the middle 2 the distances are 0, 1, 1, 7, 8: the median is 1, and
  // the result 1.4826 * 1.206, about 1.79.
  const double deviation =
      n % 2 == 1 ? deviations[n / 2]
                 : (deviations[n / 2 - 1] + deviations[n / 2]) / 2;
  return 1.4826 * mad_factor(n) * deviation;
}

// The kept ranks widened by the nearer of their two neighbours while it
// lies with the others.
KeptRanks widened(const std::vector<double> &sorted, KeptRanks kept,
                  StudentPoints &points, const SpreadPrior *prior) {
  const std::size_t n = sorted.size();
  while (kept.low > 0 || kept.high + 1 < n) {
    const std::size_t count = kept.spread.count;
    const double mean = kept.spread.mean;
    // When low is 0 the loop condition ensures a value on the right, so the side chosen here
    // exists.
    const bool left = kept.high + 1 >= n ||
                      (kept.low > 0 && mean - sorted[kept.low - 1] <=
                                           sorted[kept.high + 1] - mean);
    const double next = left ? sorted[kept.low - 1] : sorted[kept.high + 1];
    Spread twins = {kept.spread.squares / static_cast<double>(count - 1),
                    static_cast<double>(count - 1)};
    if (prior)
      twins = moderated(twins.variance, count - 1, count, *prior);
    const double point =
        points.point(left ? slower_set_aside_chance : faster_set_aside_chance,
                     twins.degrees_of_freedom);
    // The next value strays by its own variance and by that of the mean of count values.
    const double error =
        std::sqrt(twins.variance * (1 + 1 / static_cast<double>(count)));
    // Negated so that a NaN also ends the widening.
    if (!(std::fabs(next - mean) <= point * error))
      break;
    if (left)
      --kept.low;
    else
      ++kept.high;
    // Keeps mean and squares in step with the ranks, so the next neighbour is tested against the
    // group as it now stands.
    kept.spread.add(next);
  }
  return kept;
}

} // namespace

GroupSpread group_spread(const std::vector<LogFigure> &figures,
                         StudentPoints &points, const SpreadPrior *prior) {
  const std::size_t n = figures.size();
  std::vector<std::size_t> order(n);
  for (std::size_t k = 0; k < n; ++k)
    order[k] = k;
  // order maps a rank back to the machine's place in the group; equal values stay in machine
  // order.
  std::stable_sort(order.begin(), order.end(),
                   [&figures](std::size_t a, std::size_t b) {
                     return figures[a].value < figures[b].value;
                   });
  std::vector<double> sorted;
  for (const std::size_t k : order)
    sorted.push_back(figures[k].value);
  const KeptRanks half = shortest_half(sorted);
  const double deviation =
      robust_deviation(figures, (sorted[half.low] + sorted[half.high]) / 2);
  const KeptRanks kept = widened(sorted, half, points, prior);

  GroupSpread spread;
  spread.kept.assign(n, false);
  for (std::size_t rank = kept.low; rank <= kept.high; ++rank)
    spread.kept[order[rank]] = true;
  // Sums afresh from the flags, because peers_of needs the plain sum, which the running spread
  // does not hold.
  describe_kept(figures, spread);
  spread.robust_variance = deviation * deviation;
  return spread;
}

SpreadPrior spread_prior(const std::vector<GroupSpread> &groups, bool robust) {
  std::vector<double> logs;
  double mean_trigamma = 0;
  double most = 0;
  for (const GroupSpread &group : groups) {
    // Added before the skip below, so a group without a usable variance still raises the cap.
    most += static_cast<double>(group.degrees_of_freedom);
    const double variance = robust ? group.robust_variance : group.variance;
    if (group.degrees_of_freedom == 0 || !(variance > 0))
      continue;
    const double half = static_cast<double>(group.degrees_of_freedom) / 2;
    // The logarithm of a sample variance lies on average digamma(half) - log(half) from that of
    // the true one; this takes the bias out.
    logs.push_back(std::log(variance) - digamma(half) + std::log(half));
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
  // Chance alone scatters these logarithms by trigamma(half); what exceeds it is real difference
  // between groups. The return above ensures that count - 1 is not 0.
  const double excess = squares / (count - 1) - mean_trigamma;
  if (!(excess > 0))
    return {std::exp(mean), infinite, most, true};
  const double degrees = 2 * inverse_trigamma(excess);
  return {std::exp(mean + digamma(degrees / 2) - std::log(degrees / 2)),
          degrees, most, true};
}

Spread moderated(double variance, std::size_t degrees_of_freedom,
                 std::size_t kept, const SpreadPrior &prior) {
  const auto own = static_cast<double>(degrees_of_freedom);
  if (!prior.measured && kept >= fewest_kept_to_measure)
    return {variance, own};
  // An infinite weight would turn the mean below into infinity over infinity.
  if (std::isinf(prior.degrees_of_freedom))
    return {prior.variance, prior.most_degrees_of_freedom};
  // A prior of 0.0009 worth 16 degrees and an own variance of 0.0018 with 2 give (0.0144 + 0.0036)
  // / 18 = 0.001, with 18 degrees unless the cap is lower.
  return {
      (prior.degrees_of_freedom * prior.variance + own * variance) /
          (prior.degrees_of_freedom + own),
      std::min(prior.degrees_of_freedom + own, prior.most_degrees_of_freedom)};
}

} // namespace complex32dynamic_stats
