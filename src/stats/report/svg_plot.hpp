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

// Names that tell the series apart, each as short as may be: the parts of
// the paths that all of them share at the start or the end are left out.
std::vector<std::string> distinct_labels(const std::vector<std::string> &names);

// The text shortened to at most longest characters, keeping its end, which
// names a path, and cutting UTF-8 only between characters.
std::string shortened(const std::string &text, std::size_t longest);

// Shared with the page of rank, which draws its own pictures.

// Text for SVG or HTML, with its markup characters escaped, and what XML
// cannot hold (control characters, bytes that are not UTF-8) as U+FFFD.
std::string escaped(const std::string &whole);

// 1, 2 or 5 times a power of ten, giving about five ticks over the span.
double tick_step(double span);

// A tick's value with the decimals its step needs.
std::string tick_label(double value, double step);

} // namespace complex32dynamic_stats
