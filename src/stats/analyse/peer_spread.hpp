#pragma once

// How far healthy twins stray from each other: one figure of a group's
// machines summed up by a centre and a spread that a third of them slow or
// lying cannot drag, and the spread shared by every group of a fleet, so
// that a group of three borrows what the others measured. All in natural
// logarithms of the figures.

#include <cstddef>
#include <vector>

namespace complex32dynamic_stats {

// A machine's logarithm of one figure, and how far it may stray by chance
// from its own runs alone: the standard deviation of that logarithm.
struct LogFigure {
  double value = 0;
  double uncertainty = 0;
};

// A machine further than this many spreads from the centre of its group,
// at the least, is set aside from the group's centre and spread.
inline constexpr double least_set_aside_point = 3;

// A group's figures without the machines set aside.
struct GroupSpread {
  // Per machine of the group, in its order: kept in the centre and spread.
  std::vector<bool> kept;
  std::size_t kept_count = 0;
  // The sum of the kept machines' values, and their mean.
  double sum = 0;
  double centre = 0;
  // Their variance (n - 1 denominator), made fair for the values cut off
  // beyond the set-aside point, and its degrees of freedom (n - 1).
  double variance = 0;
  std::size_t degrees_of_freedom = 0;
  // The mean of the kept machines' squared own uncertainties: how much of
  // the variance is their own noise.
  double typical_noise = 0;
};

// Starting from the median and 1.4826 times mad_factor times the median
// absolute deviation, the machines within set_aside_point times the spread
// of the centre are kept; the centre becomes their mean and the spread
// truncation_factor times their standard deviation; again until the kept
// machines are the same twice, 50 times at most. Fewer than two kept keep
// the machines of the step before.
GroupSpread group_spread(const std::vector<LogFigure> &figures,
                         double set_aside_point);

// The factor that makes 1.4826 times the median absolute deviation of n
// normal values a fair measure of their standard deviation: Croux and
// Rousseeuw's for n up to 9, then n / (n - 0.8).
double mad_factor(std::size_t n);

// 1 / sqrt(1 - 2 c phi(c) / (2 Phi(c) - 1)): the standard deviation of
// normal values kept within c of their centre is this much smaller.
double truncation_factor(double c);

// What the spread between healthy twins is believed to be before a group's
// own machines are seen: a variance worth degrees_of_freedom of evidence
// (infinite for a spread every group shares), and the largest number of
// degrees of freedom a group may reach with it.
struct SpreadPrior {
  double variance = 0;
  double degrees_of_freedom = 0;
  double most_degrees_of_freedom = 0;
  // Measured from the fleet's groups, not the built-in one.
  bool measured = false;
};

// Used when fewer than three groups have a spread to measure, by a group
// that keeps fewer than eight machines, too few to measure its own: healthy
// twins of one model stray from each other by about 3 %, worth four
// machines.
inline constexpr double built_in_spread = 0.03;
inline constexpr double built_in_degrees_of_freedom = 4;
inline constexpr std::size_t fewest_groups_to_measure = 3;
inline constexpr std::size_t fewest_kept_to_measure = 8;

// The spread of the groups' spreads, by the method of moments on their
// logarithms (as empirical Bayes moderation of many small groups does):
// with e = log(variance) - digamma(df / 2) + log(df / 2) per group of a
// spread above 0 and at least one degree of freedom, and G such groups, if
// the variance of e over G - 1 exceeds the mean of trigamma(df / 2), the
// prior's degrees of freedom d0 are twice the inverse trigamma of the
// excess and its variance exp(mean(e) + digamma(d0 / 2) - log(d0 / 2));
// else d0 is infinite and the variance exp(mean(e)). A group reaches at
// most the fleet's degrees of freedom, the sum over its groups. With
// fewer than fewest_groups_to_measure such groups, the built-in prior.
SpreadPrior spread_prior(const std::vector<GroupSpread> &groups);

// The group's variance moderated by the prior,
// (d0 prior + df variance) / (d0 + df), the prior's alone when d0 is
// infinite; and its degrees of freedom, d0 + df, at most the prior's most.
// A group that keeps fewest_kept_to_measure machines or more has no use for
// the built-in prior: its own variance and degrees of freedom.
double moderated_variance(const GroupSpread &group, const SpreadPrior &prior);
double moderated_degrees_of_freedom(const GroupSpread &group,
                                    const SpreadPrior &prior);

} // namespace complex32dynamic_stats
