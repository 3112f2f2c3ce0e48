#pragma once

// One self-contained SVG picture: a panel per test, a row per series with
// its runs as dots and its median and interval marked.

#include "statistics.hpp"

#include <string>
#include <vector>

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
};

std::string svg_plot(const std::vector<PlotPanel> &panels);

// Shared with the page of rank, which draws its own pictures.

// Text for SVG or HTML, with its markup characters escaped.
std::string escaped(const std::string &text);

// 1, 2 or 5 times a power of ten, giving about five ticks over the span.
double tick_step(double span);

// A tick's value with the decimals its step needs.
std::string tick_label(double value, double step);
