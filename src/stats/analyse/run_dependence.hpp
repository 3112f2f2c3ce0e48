#pragma once

// Runs that follow each other are not always independent: a machine whose
// speed wanders (a neighbour's work that comes and goes, a clock that
// drifts) makes neighbouring runs alike, and a median of them is less sure
// than its interval, which takes them as independent, says.

#include "model/series.hpp"

namespace complex32dynamic_stats {

// The correlation of neighbouring runs' ranks by their scores (the
// geometric mean of a run's three rates; ties given their mean rank), in
// the order they ran: sum (r[t] - mean) (r[t+1] - mean) over
// sum (r[t] - mean)^2; 0 for fewer than three runs or runs all alike.
double neighbouring_runs_correlation(const Series &series);

// How much wider a median's uncertainty is for that correlation rho, taken
// between 0 and most_run_correlation: sqrt((1 + rho) / (1 - rho)), as for
// the mean of values that each lean on the one before.
inline constexpr double most_run_correlation = 0.9;
double run_dependence_factor(double correlation);

} // namespace complex32dynamic_stats
