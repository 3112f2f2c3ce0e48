#pragma once

// One self-contained SVG picture: a panel per test, a row per series with
// its runs as dots and its median and interval marked.

#include "analyse/statistics.hpp"

#include <string>
#include <vector>

namespace complex32dynamic_stats {

struct PlotRow {
  // What the series is to the picture, such as BASE; may be empty.
  std::string role;
  std::string label;
  std::vector<double> values;
  Summary summary;
};

struct PlotPanel {
  std::string title;
  // A line under the title, such as the ratio of a comparison.
  std::string caption;
  std::vector<PlotRow> rows;
  // When not 0, the figure the panel is drawn relative to, in percent, such
  // as the base median of a comparison: panels drawn so share one axis.
  double reference = 0;
};

std::string svg_plot(const std::vector<PlotPanel> &panels);

} // namespace complex32dynamic_stats
