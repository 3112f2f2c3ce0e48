/*
 * Turns a document's panels of runs into plot panels, looking up each row's origin for its role
 * and series name, and draws them all with one call of svg_plot.
 */
#include "report/render/svg.hpp"

#include "pictures/svg_plot.hpp"

namespace complex32dynamic_stats {

namespace {

PlotRow plot_row(const Document &document, const RunsRow &row) {
  const Origin &origin = document.origins.at(row.origin);
  // An origin without a role gets an empty one here, even where it has a label.
  return {origin.role ? written(origin.label, name_as_is) : "",
          origin.series->name, row.runs, row.summary};
}

} // namespace

std::string svg_picture(const Document &document) {
  std::vector<PlotPanel> panels;
  for (const RunsPanel &panel : document.runs_panels) {
    PlotPanel drawn;
    drawn.title = written(panel.title, name_as_is);
    drawn.caption = written(panel.caption, name_as_is);
    drawn.reference = panel.reference;
    for (const RunsRow &row : panel.rows)
      drawn.rows.push_back(plot_row(document, row));
    panels.push_back(drawn);
  }
  return svg_plot(panels);
}

} // namespace complex32dynamic_stats
