/*
 * Draws panels stacked from top to bottom, with a legend beneath them, by joining SVG text. The
 * heights and the legend come first, because the viewBox at the head of the picture needs the
 * total. Then each panel gets a Scale, which turns axis values into x positions, and draws its
 * grid before its rows. Values pass through axis_value before they meet a Scale, so both are in
 * the same unit, plain or percent. Panels, scales and tops are matched by index, as are rows and
 * colours.
 */
#include "report/svg_plot.hpp"

#include "report/axis.hpp"
#include "report/labels.hpp"
#include "report/picture_key.hpp"
#include "text/markup.hpp"
#include "text/number_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace complex32dynamic_stats {

namespace {

constexpr double width = 900;
constexpr double label_width = 200;
// With these figures the plot runs from 220 to 860, and the labels end at 200, which leaves a gap
// of 20.
constexpr double plot_left = label_width + 20;
constexpr double plot_right = width - 40;
constexpr double panel_head = 56;
constexpr double row_height = 44;
constexpr double axis_height = 56;
constexpr double legend_line = 20;
constexpr std::size_t longest_label = 26;
constexpr std::size_t longest_legend_name = 100;
// The first two are BASE's and NEW's.
constexpr const char *colours[] = {base_colour, candidate_colour, "#2e8b57",
                                   "#8e44ad", "#d4820a"};

// Where a figure lies on the panel's axis: itself, or its difference from
// the panel's reference in percent.
double axis_value(const PlotPanel &panel, double value) {
  // A reference of 0 means plain figures, and this exit also keeps the division below from a zero.
  // With a reference of 50, a value of 55 gives 10 and 45 gives -10.
  if (panel.reference == 0)
    return value;
  return (value / panel.reference - 1) * 100;
}

// The range of an axis in axis_value's unit. It starts inside out, so the first widen sets both
// ends. x maps low to 220 and high to 860: on an axis from 0 to 10, the value 5 lies at 540. It
// needs high above low, which is why with_margin is applied before drawing.
struct Scale {
  double low = HUGE_VAL;
  double high = -HUGE_VAL;
  double x(double value) const {
    return plot_left + (value - low) / (high - low) * (plot_right - plot_left);
  }
  void widen(double value) {
    low = std::min(low, value);
    high = std::max(high, value);
  }
};

// What the axis must show of a row: its median and interval, and its runs
// unless they lie far out. A single cold run would otherwise squeeze every
// band into a sliver; such runs are counted at the axis' edge instead.
void widen_for_row(Scale &scale, const PlotPanel &panel, const PlotRow &row) {
  const Summary &s = row.summary;
  // Runs may stretch the axis by at most one p10 to p90 spread beyond either of these. With p10 at
  // 90, p90 at 110 and a minimum of 40, the row asks for 70 rather than 40.
  const double spread = s.p90 - s.p10;
  for (double value :
       {s.median, s.median_interval.low, s.median_interval.high,
        std::max(s.min, s.p10 - spread), std::min(s.max, s.p90 + spread)})
    scale.widen(axis_value(panel, value));
}

Scale with_margin(Scale scale, bool relative) {
  // The least margin: half a percentage point on a relative axis, a hundredth of the upper end on
  // a plain one. It keeps the axis from collapsing when the figures are equal: if all are 200, it
  // runs from 198 to 202.
  const double floor = relative ? 0.5 : std::fabs(scale.high) * 0.01;
  // Five percent of the range on each side, unless the floor is larger. From 100 to 140 that is 2
  // against a floor of 1.4, so the axis runs from 98 to 142.
  const double margin = std::max((scale.high - scale.low) * 0.05, floor);
  return {scale.low - margin, scale.high + margin};
}

Scale panel_scale(const PlotPanel &panel) {
  Scale scale;
  for (const PlotRow &row : panel.rows)
    widen_for_row(scale, panel, row);
  return with_margin(scale, panel.reference != 0);
}

// Panels drawn relative to a reference share one axis, so that a small
// change looks small beside a large one.
std::vector<Scale> panel_scales(const std::vector<PlotPanel> &panels) {
  // One panel without a reference is enough to give every panel its own scale, since percents and
  // plain figures cannot share an axis. No panels count as not relative and give an empty list.
  const bool relative =
      !panels.empty() &&
      std::all_of(panels.begin(), panels.end(),
                  [](const PlotPanel &panel) { return panel.reference != 0; });
  std::vector<Scale> scales;
  for (const PlotPanel &panel : panels)
    scales.push_back(panel_scale(panel));
  if (!relative)
    return scales;
  // Gathered from the rows again rather than from the scales above, which already hold their
  // margins; the margin is thus added once, to the whole range.
  Scale common;
  for (const PlotPanel &panel : panels)
    for (const PlotRow &row : panel.rows)
      widen_for_row(common, panel, row);
  return std::vector<Scale>(panels.size(), with_margin(common, true));
}

// A triangle pointing out of the plot, with the count of runs on its inner side. At the right
// edge, 860, the tip lies at 866, the base at 858, and the count ends at 855; the left edge
// mirrors this.
std::string beyond_marker(double edge, double middle, std::size_t count,
                          bool right, const std::string &colour) {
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

// Asked by both the drawing and the legend, so the note on missing bands appears just when some
// row lacks one.
bool has_band(const PlotRow &row) {
  return row.summary.median_interval_coverage >= 0.95;
}

std::string row_svg(const PlotPanel &panel, const PlotRow &row,
                    const std::string &label, const Scale &scale, double middle,
                    const std::string &colour) {
  // Later elements cover earlier ones in SVG, so the order is label, band, dots, edge markers and
  // then the median line. The role takes its length and two more from the label's room: BASE
  // leaves 20 of 26 characters. The subtraction is unsigned, so a role must not exceed 24
  // characters.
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
  // The width is at least 1, so that an interval whose ends coincide still shows as a thin bar.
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
  for (std::size_t run = 0; run < row.values.size(); ++run) {
    const double value = axis_value(panel, row.values[run]);
    // The scale includes its margin, so a run a little past the widened range is still drawn as a
    // dot; only those beyond the margin are counted.
    if (value < scale.low) {
      ++below;
      continue;
    }
    if (value > scale.high) {
      ++above;
      continue;
    }
    // Since 7 and 11 share no factor, any 11 consecutive runs get 11 different heights, from -9 to
    // 9 in steps of 1.8. Runs 0, 1 and 2 lie at -9, 3.6 and -3.6. With a radius of 3 the dots stay
    // within the band's half height of 14.
    const double offset = (static_cast<double>((run * 7) % 11) - 5) * 1.8;
    svg += "<circle cx=\"" + coordinate_text(scale.x(value)) + "\" cy=\"" +
           coordinate_text(middle + offset) + "\" r=\"3\" fill=\"" + colour +
           "\" fill-opacity=\"0.65\"/>\n";
  }
  if (below > 0)
    svg += beyond_marker(plot_left, middle, below, false, colour);
  if (above > 0)
    svg += beyond_marker(plot_right, middle, above, true, colour);
  // The median always lies on the axis, because widen_for_row includes it without a limit, so it
  // needs no check against the edges.
  const std::string median_x =
      coordinate_text(scale.x(axis_value(panel, row.summary.median)));
  return svg + "<line x1=\"" + median_x + "\" y1=\"" +
         coordinate_text(middle - 18) + "\" x2=\"" + median_x + "\" y2=\"" +
         coordinate_text(middle + 18) +
         "\" stroke=\"#111\" stroke-width=\"3\"/>\n";
}

// A tick of an axis relative to a reference: a sign on what lies above it.
std::string relative_tick_label(double value, double step) {
  const std::string figure = tick_label(value, step);
  // The search for a character other than 0 and the point keeps the plus off a tick that is a hair
  // above zero through rounding but prints as zero.
  return value > 0 && figure.find_first_not_of("0.") != std::string::npos
             ? "+" + figure
             : figure;
}

// Draws one panel from top downwards: the head, then 44 for each row, then the axis texts.
// svg_plot adds up the same constants, so a change to the layout here must be matched there.
std::string panel_svg(const PlotPanel &panel, const Scale &scale, double top) {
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
  // Starts at the first multiple of step not below low, so that ticks fall on round values: with
  // low at -3.2 and a step of 2, the first is -2. The step must be positive, or the loop would not
  // end.
  for (double tick = std::ceil(scale.low / step) * step; tick <= scale.high;
       tick += step) {
    const std::string x = coordinate_text(scale.x(tick));
    // Repeated addition may miss zero by a rounding error, so the reference line is found by a
    // tolerance far smaller than a step.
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
  // Labels are shortened against all names of the panel at once, so the whole list is gathered
  // first; the result is read by the same index as the rows.
  const std::vector<std::string> labels = distinct_labels(names);
  for (std::size_t k = 0; k < panel.rows.size(); ++k) {
    // The centre of the row's strip: 22 below rows_top for the first row, 66 for the second.
    const double middle =
        rows_top + row_height * (static_cast<double>(k) + 0.5);
    // The choice by index matches the legend's, so a series keeps its colour. After five rows the
    // colours start again.
    svg += row_svg(panel, panel.rows[k], labels[k], scale, middle,
                   colours[k % std::size(colours)]);
  }
  return svg + "</g>\n";
}

// Each series by its colour and whole name, then how to read the picture.
std::vector<std::string> legend_lines(const std::vector<PlotPanel> &panels,
                                      double top) {
  std::vector<std::string> lines;
  // Names and colours are taken from the first panel alone, so every panel must hold the same
  // series in the same order. There must be at least one panel, which svg_plot checks before the
  // call.
  const std::vector<PlotRow> &rows = panels.front().rows;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const double y = top + legend_line * static_cast<double>(k);
    const std::string colour = colours[k % std::size(colours)];
    lines.push_back(
        "<rect x=\"20\" y=\"" + coordinate_text(y - 10) +
        "\" width=\"12\" height=\"12\" fill=\"" + colour +
        "\" fill-opacity=\"0.65\"/>\n<text x=\"40\" y=\"" + coordinate_text(y) +
        "\" class=\"legend\">" +
        (rows[k].role.empty() ? std::string()
                              : "<tspan class=\"role\">" +
                                    xml_escaped(rows[k].role) + "</tspan> ") +
        svg_name(shortened(rows[k].label, longest_legend_name)) + "</text>\n");
  }
  std::vector<std::string> notes = {
      std::string("Dots: the runs; runs beyond the axis are counted at its "
                  "edge. ") +
          median_mark_words + " Higher is faster.",
      median_band_words};
  // One row without a band in any panel is enough for the note.
  const bool bandless =
      std::any_of(panels.begin(), panels.end(), [](const PlotPanel &panel) {
        return std::any_of(panel.rows.begin(), panel.rows.end(),
                           [](const PlotRow &row) { return !has_band(row); });
      });
  if (bandless)
    notes.push_back("No band: fewer than 6 runs, too few for a 95 % "
                    "interval of the median.");
  if (panels.front().reference != 0)
    notes.push_back("Every test on one axis: percent above or below its BASE "
                    "median.");
  // Notes continue the line count after the names, set 6 lower. Each entry of lines takes one step
  // of legend_line, which svg_plot relies on for the height, so an entry must not hold two lines
  // of text.
  for (std::size_t k = 0; k < notes.size(); ++k) {
    const double y =
        top + legend_line * static_cast<double>(rows.size() + k) + 6;
    lines.push_back("<text x=\"20\" y=\"" + coordinate_text(y) +
                    "\" class=\"legend\">" + xml_escaped(notes[k]) +
                    "</text>\n");
  }
  return lines;
}

} // namespace

std::string svg_plot(const std::vector<PlotPanel> &panels) {
  std::vector<double> tops;
  double height = 10;
  for (const PlotPanel &panel : panels) {
    // Noted before the height grows, so it is the panel's upper edge. One panel with two rows
    // starts at 10 and takes 56 + 88 + 56 + 10, which brings the height to 220 and the legend to
    // 232.
    tops.push_back(height);
    height += panel_head + row_height * static_cast<double>(panel.rows.size()) +
              axis_height + 10;
  }
  const double legend_top = height + 12;
  const std::vector<std::string> legend =
      panels.empty() ? std::vector<std::string>()
                     : legend_lines(panels, legend_top);
  // The legend's size is known only once its lines are built, so they are made here and appended
  // at the end. Four lines below 232 give a total height of 322.
  height = legend_top + legend_line * static_cast<double>(legend.size()) + 10;

  // No width or height: the picture scales to the width it is shown at,
  // a phone's as a desktop's.
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
      coordinate_text(width) + " " + coordinate_text(height) +
      "\" font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\">\n"
      "<style>\n"
      ".title { font-size: 17px; font-weight: bold; fill: #111; }\n"
      ".caption { font-size: 13px; fill: #333; }\n"
      ".label { font-size: 13px; fill: #111; text-anchor: end; }\n"
      ".role { font-weight: bold; }\n"
      ".tick { font-size: 12px; fill: #444; text-anchor: middle; }\n"
      ".axis-label { font-size: 12px; fill: #444; text-anchor: middle; }\n"
      ".legend { font-size: 12px; fill: #333; }\n"
      ".beyond { font-size: 11px; font-weight: bold; }\n"
      ".grid { stroke: #ddd; stroke-width: 1; }\n"
      ".reference { stroke: #888; stroke-width: 1; stroke-dasharray: 4 3; }\n"
      ".axis { stroke: #888; stroke-width: 1; }\n"
      "</style>\n"
      "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
  // Computed for all panels together, since whether they share an axis depends on every one of
  // them.
  const std::vector<Scale> scales = panel_scales(panels);
  for (std::size_t k = 0; k < panels.size(); ++k)
    svg += panel_svg(panels[k], scales[k], tops[k]);
  for (const std::string &line : legend)
    svg += line;
  return svg + "</svg>\n";
}

} // namespace complex32dynamic_stats
