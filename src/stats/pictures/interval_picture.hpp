#pragma once

// The page's picture of many figures with their intervals, a row each in
// the order given, on one axis labelled above and below the rows. A few
// rows each carry their name; many are drawn thin, so that a thousand
// machines make one shape of a screen's height, and only the rows marked
// or of the base are named. An inline SVG for rank's page, drawn with the
// classes of its style sheet.

#include "analyse/analysis.hpp"
#include "analyse/statistics.hpp"

#include <string>
#include <vector>

namespace complex32dynamic_stats {

struct PictureRow {
  std::string name;
  // Where the row's anchor on the page is; empty for none.
  std::string anchor;
  double value = 0;
  Interval interval;
  // A text after the name where rows are named, such as the figure.
  std::string figure;
  // In the base's colour, and named in the picture however many rows.
  bool base = false;
  // The others' bands in the colour of their verdict against the base.
  Verdict verdict = Verdict::no_clear_difference;
  // Marked with a triangle at the left edge, and named where there is room.
  bool marked = false;
};

struct IntervalPicture {
  // What a reader who cannot see the picture is told it shows.
  std::string description;
  std::string axis_label;
  // Drawn as a dashed line in the base's colour, such as the base's figure.
  double reference = 1;
  std::vector<PictureRow> rows;
};

// Up to this many rows each have a name; more are drawn thin.
inline constexpr std::size_t most_named_rows = 24;

std::string interval_picture(const IntervalPicture &picture);

} // namespace complex32dynamic_stats
