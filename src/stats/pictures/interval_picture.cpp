/*
 * Draws rows of intervals as one SVG string on a shared horizontal scale. The scale is fixed first
 * from every finite figure and the reference, then the axis, the rows from top to bottom, the
 * reference line and the names of thin rows are appended in that order, which is also the order
 * they are painted in. The number of rows decides between tall rows that each carry a name and
 * thin ones that share a set height.
 */
#include "pictures/interval_picture.hpp"

#include "pictures/axis.hpp"
#include "pictures/labels.hpp"
#include "text/markup.hpp"
#include "text/number_text.hpp"

#include <algorithm>
#include <cmath>

namespace complex32dynamic_stats {

namespace {

// The picture's own units; it shrinks with the page, so its text stays
// readable down to a phone's 360 pixels.
constexpr double width = 400;
constexpr double left = 14;
constexpr double right = width - 12;
constexpr double axis_height = 40;
constexpr double named_row_height = 40;
// Thin rows share this height, or are this high each where fewer.
constexpr double thin_rows_height = 480;
constexpr double thin_row_height = 12;
// Names of thin rows closer than this would overlap.
constexpr double name_height = 13;
constexpr std::size_t longest_name = 40;

struct Scale {
  double low = HUGE_VAL;
  double high = -HUGE_VAL;
  // Maps low to the left edge, 14, and high to the right edge, 388. A value that is not finite
  // gives a result that is not finite, which the band and the value line test for.
  double x(double value) const {
    return left + (value - low) / (high - low) * (right - left);
  }
};

Scale scale_of(const IntervalPicture &picture) {
  // Starting from the reference keeps its line inside the picture even when every row lies to one
  // side of it.
  Scale scale{picture.reference, picture.reference};
  for (const PictureRow &row : picture.rows)
    for (double value : {row.value, row.interval.low, row.interval.high})
      if (std::isfinite(value)) {
        scale.low = std::min(scale.low, value);
        scale.high = std::max(scale.high, value);
      }
  // The margin is 5 % of the span or 1 % of the high end, whichever is more. Figures from 90 to
  // 110 get 1.1 and an axis from 88.9 to 111.1; figures that are all 100 get 1, which leaves x a
  // span to divide by.
  const double pad =
      std::max((scale.high - scale.low) * 0.05, std::fabs(scale.high) * 0.01);
  scale.low -= pad;
  scale.high += pad;
  return scale;
}

std::string number(double value) { return coordinate_text(value); }

// The ticks and the axis' label, with the label above the ticks at the top
// and below them at the bottom.
std::string axis_svg(const IntervalPicture &picture, const Scale &scale,
                     double rows_top, double rows_bottom) {
  std::string svg;
  const double step = tick_step(scale.high - scale.low);
  // The first tick is the lowest multiple of the step inside the scale: from 88.9 to 111.1 the
  // step is 5, and the ticks run from 90 to 110.
  for (double tick = std::ceil(scale.low / step) * step; tick <= scale.high;
       tick += step) {
    const std::string at = number(scale.x(tick));
    const std::string label = tick_label(tick, step);
    svg += "<line class=\"grid\" x1=\"" + at + "\" y1=\"" +
           number(rows_top - 4) + "\" x2=\"" + at + "\" y2=\"" +
           number(rows_bottom + 4) + "\"/>\n";
    svg += "<text class=\"tick\" x=\"" + at + "\" y=\"" + number(rows_top - 8) +
           "\">" + label + "</text>\n";
    svg += "<text class=\"tick\" x=\"" + at + "\" y=\"" +
           number(rows_bottom + 18) + "\">" + label + "</text>\n";
  }
  const std::string middle = number((left + right) / 2);
  const std::string label = xml_escaped(picture.axis_label);
  svg += "<text class=\"tick\" x=\"" + middle + "\" y=\"" +
         number(rows_top - 26) + "\">" + label + "</text>\n";
  svg += "<text class=\"tick\" x=\"" + middle + "\" y=\"" +
         number(rows_bottom + 36) + "\">" + label + "</text>\n";
  return svg;
}

std::string name_svg(const PictureRow &row) {
  std::string name = "<tspan class=\"name\">" +
                     svg_name(shortened(row.name, longest_name)) + "</tspan>";
  // The base's class wraps the name's own, and the link below goes around both, so the word
  // "baseline" is part of the link.
  if (row.base)
    name = "<tspan class=\"base-name\">" + name + " (baseline)</tspan>";
  if (row.anchor.empty())
    return name;
  return "<a href=\"#" + xml_escaped(row.anchor) + "\">" + name + "</a>";
}

std::string marker_svg(double middle) {
  return "<polygon class=\"marker\" points=\"1," + number(middle - 5) + " 10," +
         number(middle) + " 1," + number(middle + 5) + "\"/>\n";
}

// The page's style sheet colours each class.
const char *band_class(const PictureRow &row) {
  // Tested before the verdict, so the base keeps its colour whatever verdict its row holds.
  if (row.base)
    return "base";
  switch (row.verdict) {
  case Verdict::faster:
    return "faster";
  case Verdict::slower:
    return "slower";
  case Verdict::no_clear_difference:
  case Verdict::too_far_apart:
    break;
  }
  return "same";
}

std::string band_svg(const PictureRow &row, const Scale &scale, double top,
                     double height) {
  const double low = scale.x(row.interval.low);
  const double high = scale.x(row.interval.high);
  // A row without a finite interval gets no band, but may still get its value line and name.
  if (!std::isfinite(low) || !std::isfinite(high))
    return "";
  // At least one unit wide, so that a very narrow interval can still be seen.
  return "<rect class=\"" + std::string(band_class(row)) + "\" x=\"" +
         number(low) + "\" y=\"" + number(top) + "\" width=\"" +
         number(std::max(1.0, high - low)) + "\" height=\"" + number(height) +
         "\"/>\n";
}

std::string value_svg(const PictureRow &row, const Scale &scale, double top,
                      double height) {
  const double at = scale.x(row.value);
  if (!std::isfinite(at))
    return "";
  return "<line class=\"value\" x1=\"" + number(at) + "\" y1=\"" + number(top) +
         "\" x2=\"" + number(at) + "\" y2=\"" + number(top + height) + "\"/>\n";
}

std::string named_row_svg(const PictureRow &row, const Scale &scale,
                          double top) {
  std::string svg = "<text x=\"" + number(left) + "\" y=\"" + number(top + 14) +
                    "\">" + name_svg(row);
  if (!row.figure.empty())
    svg.append(" ").append(xml_escaped(row.figure));
  svg += "</text>\n";
  svg += band_svg(row, scale, top + 20, 14);
  svg += value_svg(row, scale, top + 17, 20);
  if (row.marked)
    svg += marker_svg(top + 27);
  return svg;
}

// A thin row's name beside its band, on the side with more room, over a
// halo that keeps it legible across the rows around it.
std::string thin_name_svg(const PictureRow &row, const Scale &scale,
                          double middle) {
  const double low = scale.x(row.interval.low);
  const double high = scale.x(row.interval.high);
  // Compares the room right of the band with the room left of it. A band from 100 to 200 has 188
  // units after it and 86 before, so its name starts at 204.
  const bool after = right - high >= low - left;
  return "<text class=\"thin-name\" x=\"" + number(after ? high + 4 : low - 4) +
         "\" y=\"" + number(middle + 4) + "\" text-anchor=\"" +
         (after ? "start" : "end") + "\">" + name_svg(row) + "</text>\n";
}

} // namespace

std::string interval_picture(const IntervalPicture &picture) {
  const Scale scale = scale_of(picture);
  const std::size_t count = picture.rows.size();
  const bool named = count <= most_named_rows;
  // From 25 to 40 rows are 12 units high each; beyond 40 they divide 480 units, so 1000 rows get
  // 0.48 each and the picture grows no taller.
  const double row_height =
      named ? named_row_height
            : std::min(thin_row_height,
                       thin_rows_height / static_cast<double>(count));
  const double rows_top = axis_height;
  const double rows_bottom = rows_top + row_height * static_cast<double>(count);
  // The space below the rows holds the tick labels and, 36 units down, the axis' label.
  const double height = rows_bottom + axis_height + 4;

  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                    number(width) + " " + number(height) +
                    "\" role=\"img\" aria-label=\"" +
                    xml_escaped(picture.description) + "\">\n";
  svg += axis_svg(picture, scale, rows_top, rows_bottom);
  std::string names;
  // Lower than any row, so that the first name to be drawn always has room.
  double last_name = -HUGE_VAL;
  for (std::size_t k = 0; k < count; ++k) {
    const PictureRow &row = picture.rows[k];
    const double top = rows_top + row_height * static_cast<double>(k);
    if (named) {
      svg += named_row_svg(row, scale, top);
      continue;
    }
    // Thin rows leave a gap between them while they are tall enough.
    const double band = row_height >= 4 ? row_height * 0.75 : row_height;
    svg += band_svg(row, scale, top, band);
    svg += value_svg(row, scale, top, band);
    const double middle = top + band / 2;
    if (row.marked)
      svg += marker_svg(middle);
    // Rows come from top to bottom, so comparing with the last name drawn is enough, and the upper
    // of two close rows keeps its name. At 0.48 units a row, the next name can come 28 rows later;
    // a marked row between them still has its triangle.
    if ((row.marked || row.base) && middle - last_name >= name_height) {
      names += thin_name_svg(row, scale, middle);
      last_name = middle;
    }
  }
  const std::string at = number(scale.x(picture.reference));
  svg += "<line class=\"reference\" x1=\"" + at + "\" y1=\"" +
         number(rows_top) + "\" x2=\"" + at + "\" y2=\"" + number(rows_bottom) +
         "\"/>\n";
  // The names go last because SVG paints in document order: added with their rows, they would be
  // covered by the bands of the rows after them.
  return svg + names + "</svg>\n";
}

} // namespace complex32dynamic_stats
