#include "analyse/machine_figures.hpp"

#include "analyse/distributions.hpp"
#include "analyse/run_dependence.hpp"

#include <algorithm>
#include <cmath>

namespace complex32dynamic_stats {

namespace {

// The logarithm of a machine's median of one figure, and how far it may
// stray by chance: the half width of its median interval over the normal
// point of the interval's coverage.
LogFigure log_figure(const Summary &summary, CoveragePoints &points) {
  const double point = points.point(summary.median_interval_coverage);
  const double width = std::log(summary.median_interval.high) -
                       std::log(summary.median_interval.low);
  return {std::log(summary.median), point > 0 ? width / (2 * point) : HUGE_VAL};
}

} // namespace

double CoveragePoints::point(double coverage) {
  const auto [found, added] = points_.try_emplace(coverage, 0);
  if (added)
    found->second =
        coverage > 0 && coverage < 1 ? normal_above((1 - coverage) / 2) : 0;
  return found->second;
}

std::array<LogFigure, measures> machine_figures(const Series &series,
                                                const SeriesReport &report,
                                                CoveragePoints &points) {
  const double dependence =
      run_dependence_factor(neighbouring_runs_correlation(series));
  std::array<LogFigure, measures> figures{};
  double sum = 0;
  double variance = 0;
  for (std::size_t test = 0; test < test_count; ++test) {
    figures[test] = log_figure(report.tests[test], points);
    figures[test].uncertainty *= dependence;
    sum += figures[test].value;
    variance += figures[test].uncertainty * figures[test].uncertainty;
  }
  figures[overall_measure] = {sum / test_count,
                              std::sqrt(variance) / test_count};
  return figures;
}

bool measured(const std::array<LogFigure, measures> &figures) {
  return std::all_of(
      figures.begin(), figures.end(), [](const LogFigure &figure) {
        return std::isfinite(figure.value) && std::isfinite(figure.uncertainty);
      });
}

} // namespace complex32dynamic_stats
