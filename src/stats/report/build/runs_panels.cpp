/*
 * Turns reports grouped by series into panels grouped by test.
 */
#include "report/build/runs_panels.hpp"

namespace complex32dynamic_stats {

std::vector<RunsPanel>
test_panels(const std::vector<const SeriesReport *> &reports) {
  std::vector<RunsPanel> panels(test_names.size());
  for (std::size_t test = 0; test < panels.size(); ++test) {
    panels[test].title = test_names[test];
    // k becomes the row's origin, so the reports must stand in the order of the document's
    // origins.
    for (std::size_t k = 0; k < reports.size(); ++k)
      panels[test].rows.push_back(
          {k, rates_of(*reports[k]->series, test), reports[k]->tests[test]});
  }
  return panels;
}

} // namespace complex32dynamic_stats
