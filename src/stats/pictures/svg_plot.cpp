/*
 * Builds one SVG document as a string from a list of panels. svg_plot first stacks the panels to
 * learn where each one starts, because the opening tag states the total height before anything is
 * drawn. The legend is laid out ahead for the same reason: its number of lines adds to that
 * height. Only then are the scales taken from the whole list, the panels drawn at their recorded
 * tops and the legend lines appended.
 */
#include "pictures/svg_plot.hpp"

#include "pictures/labels.hpp"
#include "pictures/plot_panel.hpp"
#include "text/markup.hpp"
#include "text/number_text.hpp"

#include <algorithm>

namespace complex32dynamic_stats {

using namespace plot_layout;

namespace {

// Each series by its colour and whole name, then how to read the picture.
std::vector<std::string> legend_lines(const std::vector<PlotPanel> &panels,
                                      double top) {
  std::vector<std::string> lines;
  // The colour key follows the first panel's rows, so it fits the other panels only if they hold
  // the same series in the same order. There must be at least one panel, which svg_plot checks
  // before it calls.
  const std::vector<PlotRow> &rows = panels.front().rows;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const double y = top + legend_line * static_cast<double>(k);
    // Colours start again after the fifth series: k = 5 gets the colour of k = 0.
    const std::string colour = colours[k % std::size(colours)];
    // y is the text's baseline. The square of 12 units starts 10 above it and ends 2 below, level
    // with the letters.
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
  // One row without a band, in whichever panel, is enough to bring the note.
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
  // The notes go on counting lines after the rows, 6 units lower to set them apart: with two rows
  // the first note lies at top + 46.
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
    tops.push_back(height);
    // A panel of two rows takes 56 + 88 + 56 + 10 = 210 units, so a first panel at 10 puts the
    // next at 220.
    height += panel_head + row_height * static_cast<double>(panel.rows.size()) +
              axis_height + 10;
  }
  const double legend_top = height + 12;
  // Without panels there is no first one to read the series from, so the legend stays empty and
  // the picture is a white sheet 32 units high.
  const std::vector<std::string> legend =
      panels.empty() ? std::vector<std::string>()
                     : legend_lines(panels, legend_top);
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
  // Panels, scales and tops are read by the same index, so the scales must come back one per panel
  // and in the same order.
  const std::vector<PlotScale> scales = panel_scales(panels);
  for (std::size_t k = 0; k < panels.size(); ++k)
    svg += panel_svg(panels[k], scales[k], tops[k]);
  for (const std::string &line : legend)
    svg += line;
  return svg + "</svg>\n";
}

} // namespace complex32dynamic_stats
