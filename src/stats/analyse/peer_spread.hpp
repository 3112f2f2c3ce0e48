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

// A machine is set aside when its distance from the mean of the machines
// kept, over its standard error, lies beyond the point of Student's t that
// leaves this chance above it: slower, where a slow third must not hide
// itself, or faster, far beyond, for a faster twin taken away would narrow
// every other's spread.
inline constexpr double slower_set_aside_chance = 0.0001;
inline constexpr double faster_set_aside_chance = 0.000005;

// A group's figures without the machines set aside.
struct GroupSpread {
  // Per machine of the group, in its order: kept in the centre and spread.
  std::vector<bool> kept;
  std::size_t kept_count = 0;
  // The kept machines' sum, mean, sum of squares about the mean, and
  // variance (n - 1 denominator) with its degrees of freedom (n - 1).
  double sum = 0;
  double centre = 0;
  double squares = 0;
  double variance = 0;
  std::size_t degrees_of_freedom = 0;
  // Of every machine of the group, the square of 1.4826 times mad_factor
  // times the median absolute deviation from the middle of the shortest
  // interval: what a slow third cannot swell much, though it is the less
  // precise.
  double robust_variance = 0;
};

// The machines a machine is measured against: the kept ones but itself.
struct Peers {
  std::size_t count = 0;
  double mean = 0;
  // With count - 1 degrees of freedom; 0 for fewer than two.
  double variance = 0;
};

struct SpreadPrior;

// The machines kept begin as the shortest interval of n / 2 + 1 of the
// values (n / 2 rounded down; the first of the shortest), where most
// machines lie however many slow ones lie to one side. Then the nearer
// of the two values beside them (by distance from their mean; the lower
// one when as near) joins while that distance is at most the point of
// Student's t that leaves the set-aside chance of its side above it, times
// sqrt(v (1 + 1 / k)), for the k kept and their variance v with k - 1
// degrees of freedom, moderated by the prior when one is given; the first
// that does not, and every value beyond it, is set aside. Growing from the
// middle, the kept machines never take in a slow third that would hide
// itself.
class StudentPoints;
GroupSpread group_spread(const std::vector<LogFigure> &figures,
                         StudentPoints &points,
                         const SpreadPrior *prior = nullptr);

// The factor that makes 1.4826 times the median absolute deviation of n
// normal values a fair measure of their standard deviation: Croux and
// Rousseeuw's for n up to 9, then n / (n - 0.8).
double mad_factor(std::size_t n);

// The kept machines but the given one, whose figure is given.
Peers peers_of(const GroupSpread &spread, const LogFigure &figure,
               std::size_t machine);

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
// twins of one model stray from each other by about 3 %, worth sixteen
// degrees of freedom.
inline constexpr double built_in_spread = 0.03;
inline constexpr double built_in_degrees_of_freedom = 16;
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
// Robust, of the groups' robust variances instead: the prior that sets
// machines aside before the groups' own variances can be trusted.
SpreadPrior spread_prior(const std::vector<GroupSpread> &groups,
                         bool robust = false);

// A variance with its degrees of freedom.
struct Spread {
  double variance = 0;
  double degrees_of_freedom = 0;
};

// A variance of degrees_of_freedom moderated by the prior,
// (d0 prior + df variance) / (d0 + df), the prior's alone when d0 is
// infinite, with d0 + df degrees of freedom, at most the prior's most. In a
// group that keeps fewest_kept_to_measure machines or more, the built-in
// prior is of no use: the variance and its degrees of freedom as they are.
Spread moderated(double variance, std::size_t degrees_of_freedom,
                 std::size_t kept, const SpreadPrior &prior);

} // namespace complex32dynamic_stats
