#pragma once

// The parts of the picture of show and compare: where a figure lies on a
// panel's axis, and a panel drawn with its title, axis and rows.

#include "pictures/picture_key.hpp"
#include "pictures/svg_plot.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

// The picture's own units: it scales to the width it is shown at.
namespace plot_layout {
inline constexpr double width = 900;
inline constexpr double label_width = 200;
inline constexpr double plot_left = label_width + 20;
inline constexpr double plot_right = width - 40;
inline constexpr double panel_head = 56;
inline constexpr double row_height = 44;
inline constexpr double axis_height = 56;
inline constexpr double legend_line = 20;
inline constexpr std::size_t longest_label = 26;
inline constexpr std::size_t longest_legend_name = 100;
// The first two are BASE's and NEW's.
inline constexpr const char *colours[] = {base_colour, candidate_colour,
                                          "#2e8b57", "#8e44ad", "#d4820a"};

} // namespace plot_layout

struct PlotScale {
  double low = HUGE_VAL;
  double high = -HUGE_VAL;
  double x(double value) const {
    return plot_layout::plot_left +
           (value - low) / (high - low) *
               (plot_layout::plot_right - plot_layout::plot_left);
  }
  void widen(double value) {
    low = std::min(low, value);
    high = std::max(high, value);
  }
};

// A scale per panel; panels drawn relative to a reference share one.
std::vector<PlotScale> panel_scales(const std::vector<PlotPanel> &panels);

// Whether the row's median has a 95 % interval to draw as a band.
bool has_band(const PlotRow &row);

std::string panel_svg(const PlotPanel &panel, const PlotScale &scale,
                      double top);

} // namespace complex32dynamic_stats
