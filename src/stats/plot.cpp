/*
 * Turns series of figures into a standalone SVG string, with the panels one below another, and
 * defines the tick and escaping helpers that it shares. svg_plot adds up the panel heights first,
 * as the svg tag states the total, then has panel_svg draw each panel at its top. A panel's scale
 * comes from its own rows, so the same position in two panels need not mean the same figure.
 * Titles, captions, roles and labels pass through escaped on their way into the markup, and
 * computed coordinates through number.
 */
#include "plot.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr double width = 900;
constexpr double label_width = 200;
// The plot area runs from 220 to 860, 640 units wide. Labels are anchored at their end, at 200,
// which leaves a gap of 20 before it.
constexpr double plot_left = label_width + 20;
constexpr double plot_right = width - 40;
constexpr double panel_head = 56;
constexpr double row_height = 44;
constexpr double axis_height = 56;
constexpr double legend_height = 40;
constexpr const char *colours[] = {"#1f5fa8", "#c0392b", "#2e8b57", "#8e44ad",
                                   "#d4820a"};

// Writes a coordinate with one decimal, so 123.456 becomes 123.5. to_chars ignores the locale,
// which keeps the decimal point a point, as SVG needs. It writes no terminating null, so the
// string is cut at result.ptr.
std::string number(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value,
                                    std::chars_format::fixed, 1);
  return std::string(text, result.ptr);
}

// A label that fits its column: long paths keep their end, which names them.
std::string fitted(const std::string &label) {
  constexpr std::size_t longest = 20;
  if (label.size() <= longest)
    return label;
  // Three dots and the last 17 bytes make exactly 20. The length is counted in bytes, not in
  // characters.
  return "..." + label.substr(label.size() - (longest - 3));
}

// Maps a figure linearly onto the plot area: low lands at 220, high at 860 and the value halfway
// between at 540. The two must differ, as their difference is the divisor.
struct Scale {
  double low;
  double high;
  double x(double value) const {
    return plot_left + (value - low) / (high - low) * (plot_right - plot_left);
  }
};

Scale panel_scale(const PlotPanel &panel) {
  double low = HUGE_VAL;
  double high = -HUGE_VAL;
  for (const PlotRow &row : panel.rows) {
    low = std::min({low, row.summary.min, row.summary.median_interval.low});
    high = std::max({high, row.summary.max, row.summary.median_interval.high});
  }
  // The margin is 5 % of the span but at least 1 % of the highest figure, so that equal figures
  // still get an axis with some width. Figures from 100 to 200 give 95 to 205; figures that are
  // all 100 give 99 to 101.
  const double margin = std::max((high - low) * 0.05, std::fabs(high) * 0.01);
  return {low - margin, high + margin};
}

std::string panel_svg(const PlotPanel &panel, double top) {
  const Scale scale = panel_scale(panel);
  const double rows_top = top + panel_head;
  const double rows_bottom =
      rows_top + row_height * static_cast<double>(panel.rows.size());
  std::string svg = "<g>\n";
  svg += "<text x=\"20\" y=\"" + number(top + 22) + "\" class=\"title\">" +
         escaped(panel.title) + "</text>\n";
  if (!panel.caption.empty())
    svg += "<text x=\"20\" y=\"" + number(top + 42) + "\" class=\"caption\">" +
           escaped(panel.caption) + "</text>\n";

  // Grid and axis.
  const double step = tick_step(scale.high - scale.low);
  // The first tick is the lowest multiple of the step that is not below the axis. An axis from 95
  // to 205 has a step of 50, so ceil(1.9) * 50 puts the ticks at 100, 150 and 200.
  for (double tick = std::ceil(scale.low / step) * step; tick <= scale.high;
       tick += step) {
    const std::string x = number(scale.x(tick));
    svg += "<line x1=\"" + x + "\" y1=\"" + number(rows_top) + "\" x2=\"" + x +
           "\" y2=\"" + number(rows_bottom + 4) + "\" class=\"grid\"/>\n";
    svg += "<text x=\"" + x + "\" y=\"" + number(rows_bottom + 20) +
           "\" class=\"tick\">" + tick_label(tick, step) + "</text>\n";
  }
  svg += "<line x1=\"" + number(plot_left) + "\" y1=\"" + number(rows_bottom) +
         "\" x2=\"" + number(plot_right) + "\" y2=\"" + number(rows_bottom) +
         "\" class=\"axis\"/>\n";
  svg += "<text x=\"" + number((plot_left + plot_right) / 2) + "\" y=\"" +
         number(rows_bottom + 42) +
         "\" class=\"axis-label\">It is, M Executions/Secs</text>\n";

  for (std::size_t k = 0; k < panel.rows.size(); ++k) {
    const PlotRow &row = panel.rows[k];
    const std::string colour = colours[k % std::size(colours)];
    // The label, band, dots and median bar are all placed from this centre line; the first row's
    // lies 22 units below rows_top.
    const double middle =
        rows_top + row_height * (static_cast<double>(k) + 0.5);
    svg += "<text x=\"" + number(label_width) + "\" y=\"" + number(middle + 5) +
           "\" class=\"label\">" +
           (row.role.empty()
                ? std::string()
                : "<tspan class=\"role\">" + escaped(row.role) + "</tspan> ") +
           escaped(fitted(row.label)) + "</text>\n";
    const Interval &interval = row.summary.median_interval;
    // The band is at least 1 unit wide, so an interval whose ends coincide can still be seen.
    svg +=
        "<rect x=\"" + number(scale.x(interval.low)) + "\" y=\"" +
        number(middle - 14) + "\" width=\"" +
        number(std::max(1.0, scale.x(interval.high) - scale.x(interval.low))) +
        "\" height=\"28\" fill=\"" + colour +
        "\" fill-opacity=\"0.18\" stroke=\"" + colour + "\"/>\n";
    // The runs, spread a little up and down in a fixed pattern so that
    // equal figures stay visible.
    for (std::size_t run = 0; run < row.values.size(); ++run) {
      // As 7 and 11 share no factor, eleven runs in a row get eleven different heights: 0, 7, 3,
      // 10 and so on, before the pattern repeats. The offsets stay within 9 units of the middle,
      // inside the band's 14, and the same runs give the same picture.
      const double offset = (static_cast<double>((run * 7) % 11) - 5) * 1.8;
      svg += "<circle cx=\"" + number(scale.x(row.values[run])) + "\" cy=\"" +
             number(middle + offset) + "\" r=\"3\" fill=\"" + colour +
             "\" fill-opacity=\"0.65\"/>\n";
    }
    // SVG paints later elements over earlier ones, so the bar comes after the dots to stay
    // visible. It reaches 4 units past the band on both sides.
    const std::string median_x = number(scale.x(row.summary.median));
    svg += "<line x1=\"" + median_x + "\" y1=\"" + number(middle - 18) +
           "\" x2=\"" + median_x + "\" y2=\"" + number(middle + 18) +
           "\" stroke=\"#111\" stroke-width=\"3\"/>\n";
  }
  return svg + "</g>\n";
}

} // namespace

std::string tick_label(double value, double step) {
  // Steps add up to a hair off zero, which would print as -0.
  if (std::fabs(value) < step * 1e-6)
    value = 0;
  char text[32];
  // Whole steps need no decimals. A step of 0.5 gives 0.30, rounded up to 1 decimal; 0.02 gives
  // 1.70, so 2 decimals.
  const int decimals =
      step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step)));
  const auto result = std::to_chars(text, text + sizeof text, value,
                                    std::chars_format::fixed, decimals);
  return std::string(text, result.ptr);
}

std::string escaped(const std::string &text) {
  std::string out;
  for (char c : text) {
    // Double quotes are replaced as well, so the result also fits inside a double-quoted
    // attribute; single quotes pass unchanged. Text that is already escaped would be escaped
    // again, its & becoming &amp;, so call this once per text.
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    default:
      out += c;
    }
  }
  return out;
}

// 1, 2 or 5 times a power of ten, giving about five ticks over the span.
double tick_step(double span) {
  // The span must be above zero, as its logarithm is taken. A span of 12 gives a rough step of 2.4
  // and a power of 1; factors 1 and 2 fall short, so the step is 5.
  const double rough = span / 5;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double factor : {1.0, 2.0, 5.0})
    if (factor * power >= rough)
      return factor * power;
  // Reached when the rough step is more than 5 times the power: a span of 30 gives 6, and so a
  // step of 10.
  return 10 * power;
}

std::string svg_plot(const std::vector<PlotPanel> &panels) {
  std::vector<double> tops;
  double height = 10;
  for (const PlotPanel &panel : panels) {
    tops.push_back(height);
    height += panel_head + row_height * static_cast<double>(panel.rows.size()) +
              axis_height + 10;
  }
  const double legend_top = height;
  // The legend is a single line of text whatever the panels hold, so a fixed height is enough.
  height += legend_height;

  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      number(width) + "\" height=\"" + number(height) + "\" viewBox=\"0 0 " +
      number(width) + " " + number(height) +
      "\" font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\">\n"
      "<style>\n"
      ".title { font-size: 17px; font-weight: bold; fill: #111; }\n"
      ".caption { font-size: 13px; fill: #333; }\n"
      ".label { font-size: 13px; fill: #111; text-anchor: end; }\n"
      ".role { font-weight: bold; }\n"
      ".tick { font-size: 12px; fill: #444; text-anchor: middle; }\n"
      ".axis-label { font-size: 12px; fill: #444; text-anchor: middle; }\n"
      ".legend { font-size: 12px; fill: #333; }\n"
      ".grid { stroke: #ddd; stroke-width: 1; }\n"
      ".axis { stroke: #888; stroke-width: 1; }\n"
      "</style>\n"
      "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
  for (std::size_t k = 0; k < panels.size(); ++k)
    svg += panel_svg(panels[k], tops[k]);
  svg += "<text x=\"20\" y=\"" + number(legend_top + 22) +
         "\" class=\"legend\">Dots: the runs. Black bar: the median. "
         "Band: its 95 % confidence interval. Higher is faster.</text>\n";
  return svg + "</svg>\n";
}
