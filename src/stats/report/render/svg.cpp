#include "report/render/svg.hpp"

#include "pictures/svg_plot.hpp"
#include "report/words.hpp"
#include "text/number_text.hpp"

namespace complex32dynamic_stats {

namespace {

std::vector<PlotPanel> show_panels(const std::vector<SeriesReport> &reports) {
  std::vector<PlotPanel> panels(test_names.size());
  for (std::size_t test = 0; test < panels.size(); ++test) {
    panels[test].title = test_names[test];
    for (const SeriesReport &report : reports)
      panels[test].rows.push_back({"", report.series->name,
                                   rates_of(*report.series, test),
                                   report.tests[test]});
  }
  return panels;
}

} // namespace

std::string show_svg(const std::vector<SeriesReport> &reports) {
  return svg_plot(show_panels(reports));
}

std::string compare_svg(const ComparisonReport &report) {
  std::vector<PlotPanel> panels = show_panels({report.base, report.candidate});
  for (std::size_t test = 0; test < panels.size(); ++test) {
    const TestComparison &c = report.tests[test];
    const std::string caption =
        c.verdict == Verdict::too_far_apart
            ? std::string("NEW/BASE: ") + verdict_text(c.verdict)
            : "NEW/BASE " + fixed_text(c.ratio, 3) + ", 95 % interval " +
                  ratio_interval_text(c.ratio_interval.low,
                                      c.ratio_interval.high) +
                  ", p " + p_value_text(c.p_value) + ": " +
                  verdict_text(c.verdict);
    panels[test].caption = caption;
    // Figures too far apart for a ratio have no common axis either.
    if (c.verdict != Verdict::too_far_apart)
      panels[test].reference = report.base.tests[test].median;
    panels[test].rows[0].role = "BASE";
    panels[test].rows[1].role = "NEW";
  }
  return svg_plot(panels);
}

} // namespace complex32dynamic_stats
