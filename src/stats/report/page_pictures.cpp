/*
 * Turns a section's table into a picture with one drawn row per table row, and wraps it in a
 * figure with a caption. section_picture checks that the section has both a picture and a table;
 * picture_row dereferences them unchecked, so it relies on that test. The exact values of the
 * cells give the positions, and their written text gives the figure shown.
 */
#include "report/page_pictures.hpp"

#include "pictures/interval_picture.hpp"
#include "report/page_markup.hpp"
#include "text/markup.hpp"

namespace complex32dynamic_stats {

namespace {

double figure_of(const Exact &value, double otherwise) {
  // Whatever is not a double gives the fallback, even a count held as an integer.
  const auto *figure = std::get_if<double>(&value);
  return figure != nullptr ? *figure : otherwise;
}

PictureRow picture_row(const Document &document, const Section &section,
                       std::size_t row) {
  const SectionPicture &picture = *section.picture;
  const DocumentTable &table = *section.table;
  // row_origins runs parallel to the rows; at() throws if it is shorter than the table.
  const std::size_t origin = table.row_origins.at(row);
  const Cell &value = table.rows[row][picture.value_column];
  const Cell &interval = table.rows[row][picture.interval_column];
  PictureRow drawn;
  drawn.name = written(document.origins.at(origin).label, name_as_is);
  drawn.anchor = anchor_of(origin);
  drawn.base = document.base_origin == origin;
  drawn.value = figure_of(value.exact.at(0), 0);
  // A bound without a figure falls back to the value, so that side of the interval has no length:
  // value 1.2, no low bound and a high bound of 1.4 give 1.2 to 1.4. The value must be set before
  // this line.
  drawn.interval = {figure_of(interval.exact.at(0), drawn.value),
                    figure_of(interval.exact.at(1), drawn.value)};
  drawn.figure = written(value.text, name_as_is);
  // The list of marks may be shorter than the table; rows past its end are unmarked.
  drawn.marked = row < picture.marked.size() && picture.marked[row];
  return drawn;
}

// The base's colour and name, the others', then how to read the marks.
std::string legend(const Document &document, const SectionPicture &picture) {
  std::string base;
  if (document.base_origin)
    base = html_name(
        written(document.origins[*document.base_origin].label, name_as_is));
  return "<figcaption><span class=\"swatch base\"></span> the baseline, " +
         base + "; <span class=\"swatch other\"></span> the other machines. " +
         xml_escaped(written(picture.key, isolated_name)) +
         (picture.mark_meaning.empty()
              ? std::string()
              : " &#9654;: " +
                    xml_escaped(written(picture.mark_meaning, isolated_name))) +
         "</figcaption>\n";
}

} // namespace

// The empty string for a section without a picture lets callers append the result unconditionally.
std::string section_picture(const Document &document, const Section &section) {
  if (!section.picture || !section.table)
    return "";
  const SectionPicture &described = *section.picture;
  IntervalPicture picture;
  picture.description = written(described.description, name_as_is);
  picture.axis_label = written(described.axis_label, name_as_is);
  picture.reference = described.reference;
  for (std::size_t row = 0; row < section.table->rows.size(); ++row)
    picture.rows.push_back(picture_row(document, section, row));
  return "<figure>\n" + interval_picture(picture) +
         legend(document, described) + "</figure>\n";
}

} // namespace complex32dynamic_stats
