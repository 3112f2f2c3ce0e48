#pragma once

// The figures a machine is compared with its peers on, in logarithms, each
// with how far it may stray by chance from the machine's own runs.

#include "analyse/analysis.hpp"
#include "analyse/distributions.hpp"
#include "analyse/peer_spread.hpp"
#include "model/series.hpp"

#include <array>
#include <cstddef>

namespace complex32dynamic_stats {

// Each test's median, then the geometric mean of the three.
inline constexpr std::size_t overall_measure = test_count;
inline constexpr std::size_t measures = overall_measure + 1;

// Each test's log median, its uncertainty the half width of its median
// interval over the normal point of the interval's coverage, widened for
// runs that lean on the ones before (run_dependence_factor); then the
// mean of the three with the square root of the sum of their squared
// uncertainties over 3.
std::array<LogFigure, measures> machine_figures(const Series &series,
                                                const SeriesReport &report,
                                                StudentPoints &points);

// A machine's own uncertainty counts this many times over beside its twins'
// spread: a machine's runs can fall in a slower mode or wander, which the
// interval of its median does not see, and fleets of healthy machines whose
// runs scatter as this benchmark's do were named more often than the level
// with less (bench/peers_simulation).
inline constexpr double own_noise_weight = 2;

// Every figure and its uncertainty finite: false for a machine of one run.
bool measured(const std::array<LogFigure, measures> &figures);

} // namespace complex32dynamic_stats
