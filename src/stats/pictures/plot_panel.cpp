/*
 * Draws panels of runs as SVG, in figures as measured or in percent from a reference. The scales
 * are worked out first, for all panels together, and the caller passes each panel its own when
 * drawing it. Figures pass through the same conversion for the scale and for the drawing, so that
 * both are in the axis' units. Runs that fall outside the scale are counted at its edges and not
 * drawn as dots.
 */
#include "pictures/plot_panel.hpp"

#include "pictures/axis.hpp"
#include "pictures/labels.hpp"
#include "text/markup.hpp"
#include "text/number_text.hpp"

#include <algorithm>

namespace complex32dynamic_stats {

using namespace plot_layout;

namespace {

// Where a figure lies on the panel's axis: itself, or its difference from
// the panel's reference in percent.
double axis_value(const PlotPanel &panel, double value) {
  // Zero stands for no reference, and also keeps the division below from a zero divisor.
  if (panel.reference == 0)
    return value;
  // With a reference of 100, a figure of 110 lies at 10 and one of 95 at -5.
  return (value / panel.reference - 1) * 100;
}

// What the axis must show of a row: its median and interval, and its runs
// unless they lie far out. A single cold run would otherwise squeeze every
// band into a sliver; such runs are counted at the axis' edge instead.
void widen_for_row(PlotScale &scale, const PlotPanel &panel,
                   const PlotRow &row) {
  const Summary &s = row.summary;
  // Runs widen the axis by at most one such spread beyond p10 and p90. With p10 at 100, p90 at 110
  // and a slowest-to-fastest range up to 150, the axis is widened to 120 and the run at 150 is
  // counted at the edge.
  const double spread = s.p90 - s.p10;
  for (double value :
       {s.median, s.median_interval.low, s.median_interval.high,
        std::max(s.min, s.p10 - spread), std::min(s.max, s.p90 + spread)})
    scale.widen(axis_value(panel, value));
}

PlotScale with_margin(PlotScale scale, bool relative) {
  // The least margin, half a percentage point or 1 % of the high end, gives width to a scale whose
  // figures are all equal. A relative scale from -2 to 10 gets 5 % of 12, so it runs from -2.6 to
  // 10.6.
  const double floor = relative ? 0.5 : std::fabs(scale.high) * 0.01;
  const double margin = std::max((scale.high - scale.low) * 0.05, floor);
  return {scale.low - margin, scale.high + margin};
}

PlotScale panel_scale(const PlotPanel &panel) {
  PlotScale scale;
  for (const PlotRow &row : panel.rows)
    widen_for_row(scale, panel, row);
  return with_margin(scale, panel.reference != 0);
}

std::string beyond_marker(double edge, double middle, std::size_t count,
                          bool right, const std::string &colour) {
  // The triangle points out of the plot, its tip 6 units beyond the edge and its base 2 inside;
  // the count stands inside the plot next to the base.
  const double tip = right ? edge + 6 : edge - 6;
  const double base = right ? edge - 2 : edge + 2;
  std::string svg = "<polygon points=\"" + coordinate_text(tip) + "," +
                    coordinate_text(middle) + " " + coordinate_text(base) +
                    "," + coordinate_text(middle - 6) + " " +
                    coordinate_text(base) + "," + coordinate_text(middle + 6) +
                    "\" fill=\"" + colour + "\"/>\n";
  return svg + "<text x=\"" + coordinate_text(right ? base - 3 : base + 3) +
         "\" y=\"" + coordinate_text(middle + 4) +
         "\" class=\"beyond\" text-anchor=\"" + (right ? "end" : "start") +
         "\" fill=\"" + colour + "\">" + std::to_string(count) + "</text>\n";
}

std::string row_svg(const PlotPanel &panel, const PlotRow &row,
                    const std::string &label, const PlotScale &scale,
                    double middle, const std::string &colour) {
  // The role and two characters more are taken from the label's length, so that a row with a role
  // is no longer than one without. A role must leave more than three characters, which the
  // shortening needs for its dots.
  std::string svg =
      "<text x=\"" + coordinate_text(label_width) + "\" y=\"" +
      coordinate_text(middle + 5) + "\" class=\"label\">" +
      (row.role.empty()
           ? std::string()
           : "<tspan class=\"role\">" + xml_escaped(row.role) + "</tspan> ") +
      svg_name(
          shortened(label, longest_label -
                               (row.role.empty() ? 0 : row.role.size() + 2))) +
      "</text>\n";
  // Too few runs have no 95 % interval to draw.
  const Interval &interval = row.summary.median_interval;
  const double band_left = scale.x(axis_value(panel, interval.low));
  const double band_right = scale.x(axis_value(panel, interval.high));
  // The rectangle is left out when the interval's coverage is too low, while the dots and the
  // median are still drawn.
  if (has_band(row))
    svg += "<rect x=\"" + coordinate_text(band_left) + "\" y=\"" +
           coordinate_text(middle - 14) + "\" width=\"" +
           coordinate_text(std::max(1.0, band_right - band_left)) +
           "\" height=\"28\" fill=\"" + colour +
           "\" fill-opacity=\"0.18\" stroke=\"" + colour + "\"/>\n";
  // The runs, spread a little up and down in a fixed pattern so that
  // equal figures stay visible.
  std::size_t below = 0;
  std::size_t above = 0;
  // Each run ends up either as a dot or in one of the two counts, so none vanishes from the
  // picture unseen.
  for (std::size_t run = 0; run < row.values.size(); ++run) {
    const double value = axis_value(panel, row.values[run]);
    if (value < scale.low) {
      ++below;
      continue;
    }
    if (value > scale.high) {
      ++above;
      continue;
    }
    // Since 7 and 11 share no factor, 11 runs in a row get 11 different heights, from -9 to 9
    // units. Runs 0, 1 and 2 lie at -9, 3.6 and -3.6, and the same series gives the same picture
    // each time.
    const double offset = (static_cast<double>((run * 7) % 11) - 5) * 1.8;
    svg += "<circle cx=\"" + coordinate_text(scale.x(value)) + "\" cy=\"" +
           coordinate_text(middle + offset) + "\" r=\"3\" fill=\"" + colour +
           "\" fill-opacity=\"0.65\"/>\n";
  }
  if (below > 0)
    svg += beyond_marker(plot_left, middle, below, false, colour);
  if (above > 0)
    svg += beyond_marker(plot_right, middle, above, true, colour);
  // Drawn after the dots, so that they do not hide the median.
  const std::string median_x =
      coordinate_text(scale.x(axis_value(panel, row.summary.median)));
  return svg + "<line x1=\"" + median_x + "\" y1=\"" +
         coordinate_text(middle - 18) + "\" x2=\"" + median_x + "\" y2=\"" +
         coordinate_text(middle + 18) +
         "\" stroke=\"#111\" stroke-width=\"3\"/>\n";
}

// A tick of an axis relative to a reference: a sign on what lies above it.
std::string relative_tick_label(double value, double step) {
  // The sign depends on the printed figure as well as the value: a tick a hair above zero prints
  // as 0 and must not become +0. Negative figures bring their own sign.
  const std::string figure = tick_label(value, step);
  return value > 0 && figure.find_first_not_of("0.") != std::string::npos
             ? "+" + figure
             : figure;
}

} // namespace

// Panels drawn relative to a reference share one axis, so that a small
// change looks small beside a large one.
std::vector<PlotScale> panel_scales(const std::vector<PlotPanel> &panels) {
  // One panel without a reference is enough to give each its own scale, as percents and plain
  // figures cannot share an axis. No panels at all give an empty result.
  const bool relative =
      !panels.empty() &&
      std::all_of(panels.begin(), panels.end(),
                  [](const PlotPanel &panel) { return panel.reference != 0; });
  std::vector<PlotScale> scales;
  for (const PlotPanel &panel : panels)
    scales.push_back(panel_scale(panel));
  if (!relative)
    return scales;
  // Widened from the rows and not from the finished scales, so that the margin is added once.
  // Panels reaching from -2 to 3 and from -1 to 20 share -2 to 20, and with the margin of 1.1,
  // -3.1 to 21.1.
  PlotScale common;
  for (const PlotPanel &panel : panels)
    for (const PlotRow &row : panel.rows)
      widen_for_row(common, panel, row);
  return std::vector<PlotScale>(panels.size(), with_margin(common, true));
}

bool has_band(const PlotRow &row) {
  // Tests the coverage the interval really reached, which may be lower than 95 % when runs are
  // few.
  return row.summary.median_interval_coverage >= 0.95;
}

// The scale must be the one worked out for this panel, with the same reference; otherwise ticks
// and figures would be in different units.
std::string panel_svg(const PlotPanel &panel, const PlotScale &scale,
                      double top) {
  const double rows_top = top + panel_head;
  const double rows_bottom =
      rows_top + row_height * static_cast<double>(panel.rows.size());
  const bool relative = panel.reference != 0;
  std::string svg = "<g>\n";
  svg += "<text x=\"20\" y=\"" + coordinate_text(top + 22) +
         "\" class=\"title\">" + xml_escaped(panel.title) + "</text>\n";
  if (!panel.caption.empty())
    svg += "<text x=\"20\" y=\"" + coordinate_text(top + 42) +
           "\" class=\"caption\">" + xml_escaped(panel.caption) + "</text>\n";

  // Grid and axis.
  const double step = tick_step(scale.high - scale.low);
  // Starts at the first multiple of the step inside the scale, so that a relative axis that spans
  // zero has a tick there for the reference line.
  for (double tick = std::ceil(scale.low / step) * step; tick <= scale.high;
       tick += step) {
    const std::string x = coordinate_text(scale.x(tick));
    // Adding steps may miss zero by a rounding error, so a tick within a millionth of a step
    // counts as the reference.
    const bool reference_line = relative && std::fabs(tick) < step * 1e-6;
    svg += "<line x1=\"" + x + "\" y1=\"" + coordinate_text(rows_top) +
           "\" x2=\"" + x + "\" y2=\"" + coordinate_text(rows_bottom + 4) +
           "\" class=\"" + (reference_line ? "reference" : "grid") + "\"/>\n";
    const std::string label =
        relative ? relative_tick_label(tick, step) : tick_label(tick, step);
    svg += "<text x=\"" + x + "\" y=\"" + coordinate_text(rows_bottom + 20) +
           "\" class=\"tick\">" + label + "</text>\n";
  }
  svg += "<line x1=\"" + coordinate_text(plot_left) + "\" y1=\"" +
         coordinate_text(rows_bottom) + "\" x2=\"" +
         coordinate_text(plot_right) + "\" y2=\"" +
         coordinate_text(rows_bottom) + "\" class=\"axis\"/>\n";
  svg += "<text x=\"" + coordinate_text((plot_left + plot_right) / 2) +
         "\" y=\"" + coordinate_text(rows_bottom + 42) +
         "\" class=\"axis-label\">" +
         (relative ? "It is, % above or below the BASE median"
                   : "It is, M Executions/Secs") +
         "</text>\n";

  std::vector<std::string> names;
  for (const PlotRow &row : panel.rows)
    names.push_back(row.label);
  // Taken over all rows of the panel at once, since what can be left out of one name depends on
  // the others; labels[k] belongs to rows[k].
  const std::vector<std::string> labels = distinct_labels(names);
  for (std::size_t k = 0; k < panel.rows.size(); ++k) {
    // The half puts the row's centre line in the middle of its height, and the drawing of the row
    // measures up and down from there.
    const double middle =
        rows_top + row_height * (static_cast<double>(k) + 0.5);
    // Colours follow the row's place in the panel and start again when the list runs out.
    svg += row_svg(panel, panel.rows[k], labels[k], scale, middle,
                   colours[k % std::size(colours)]);
  }
  return svg + "</g>\n";
}

} // namespace complex32dynamic_stats
