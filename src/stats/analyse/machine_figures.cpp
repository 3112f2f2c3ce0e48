/*
 * Turns a series and its report into log figures, one per test and one overall, each with an
 * uncertainty. The tests' figures are widened by one factor taken from the whole series before
 * they are pooled. Degenerate input passes through as infinite or NaN values, which measured then
 * detects.
 */
#include "analyse/machine_figures.hpp"

#include "analyse/run_dependence.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace complex32dynamic_stats {

namespace {

// The logarithm of a machine's median of one figure, and how far it may
// stray by chance: the half width of its median interval over the normal
// point of the interval's coverage.
LogFigure log_figure(const Summary &summary, StudentPoints &points) {
  const double coverage = summary.median_interval_coverage;
  // Coverage 0.95 leaves 0.025 in each tail, and infinite degrees of freedom make Student's point
  // the normal one, about 1.96.
  const double point =
      coverage > 0 && coverage < 1
          ? points.point((1 - coverage) / 2,
                         std::numeric_limits<double>::infinity())
          : 0;
  const double width = std::log(summary.median_interval.high) -
                       std::log(summary.median_interval.low);
  // An interval from 95 to 105 has log width 0.100, so 0.100 / 3.92 gives 0.026; without a usable
  // point the uncertainty is infinite.
  return {std::log(summary.median), point > 0 ? width / (2 * point) : HUGE_VAL};
}

} // namespace

std::array<LogFigure, measures> machine_figures(const Series &series,
                                                const SeriesReport &report,
                                                StudentPoints &points) {
  const double dependence =
      run_dependence_factor(neighbouring_runs_correlation(series));
  std::array<LogFigure, measures> figures{};
  double sum = 0;
  double variance = 0;
  for (std::size_t test = 0; test < test_count; ++test) {
    figures[test] = log_figure(report.tests[test], points);
    figures[test].uncertainty *= dependence;
    sum += figures[test].value;
    // Squares add as for independent errors: three uncertainties of 0.03 give 0.052 / 3, about
    // 0.017 overall.
    variance += figures[test].uncertainty * figures[test].uncertainty;
  }
  figures[overall_measure] = {sum / test_count,
                              std::sqrt(variance) / test_count};
  return figures;
}

// A median of zero fails too, its logarithm being minus infinity.
bool measured(const std::array<LogFigure, measures> &figures) {
  return std::all_of(
      figures.begin(), figures.end(), [](const LogFigure &figure) {
        return std::isfinite(figure.value) && std::isfinite(figure.uncertainty);
      });
}

} // namespace complex32dynamic_stats
