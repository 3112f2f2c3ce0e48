/*
 * Turns a section's table into an interval picture with its legend. Each table row becomes one
 * PictureRow, in table order; the drawing and the legend then work from the same rows, so the
 * names listed as marked agree with the marks drawn. The table's exact figures place the marks,
 * and its written text is what is shown as the figure.
 */
#include "report/render/page/pictures.hpp"

#include "pictures/interval_picture.hpp"
#include "report/render/page/markup.hpp"
#include "text/markup.hpp"

namespace complex32dynamic_stats {

namespace {

// The fallback is used whenever the cell's exact value holds something other than a double.
double figure_of(const Exact &value, double otherwise) {
  const auto *figure = std::get_if<double>(&value);
  return figure != nullptr ? *figure : otherwise;
}

// Needs an origin for the row, one exact figure in the value cell and two in the interval cell;
// at() throws where one is missing. The row and the column numbers themselves are not checked.
PictureRow picture_row(const Document &document, const Section &section,
                       std::size_t row) {
  const SectionPicture &picture = *section.picture;
  const DocumentTable &table = *section.table;
  const std::size_t origin = table.row_origins.at(row);
  const Cell &value = table.rows[row][picture.value_column];
  const Cell &interval = table.rows[row][picture.interval_column];
  PictureRow drawn;
  drawn.name = written(document.origins.at(origin).label, name_as_is);
  drawn.anchor = anchor_of(document, origin);
  drawn.base = document.base_origin == origin;
  drawn.value = figure_of(value.exact.at(0), 0);
  // A bound that is not a double falls back to the value, so the interval has no extent on that
  // side: value 1.2 with lower bound 1.1 and no upper figure gives 1.1 to 1.2. The value must
  // therefore be set first.
  drawn.interval = {figure_of(interval.exact.at(0), drawn.value),
                    figure_of(interval.exact.at(1), drawn.value)};
  drawn.figure = written(value.text, name_as_is);
  // The lists of marks and verdicts may be shorter than the table; rows past their end are
  // unmarked and keep the default verdict.
  drawn.marked = row < picture.marked.size() && picture.marked[row];
  if (row < picture.verdicts.size())
    drawn.verdict = picture.verdicts[row];
  return drawn;
}

// The marked rows' names, linked, so that each reads however close the
// rows lie in the picture: the first dozen, then how many more.
std::string marked_names(const std::vector<PictureRow> &rows) {
  constexpr std::size_t most_listed = 12;
  std::string names;
  std::size_t count = 0;
  for (const PictureRow &row : rows) {
    if (!row.marked)
      continue;
    // Counting goes on past the limit so that the rest can be told: 15 marked rows give twelve
    // names and " and 3 more".
    if (++count > most_listed)
      continue;
    const std::string name = html_name(row.name);
    names += (count == 1 ? "" : ", ") +
             (row.anchor.empty() ? name
                                 : "<a href=\"#" + xml_escaped(row.anchor) +
                                       "\">" + name + "</a>");
  }
  if (count > most_listed)
    names +=
        std::string(" and ") + std::to_string(count - most_listed) + " more";
  return names;
}

// The base's colour and name, the others' by their verdict, how to read
// the marks, then the machines marked.
std::string legend(const Document &document, const SectionPicture &picture,
                   const std::vector<PictureRow> &rows) {
  std::string base;
  if (document.base_origin)
    base = html_name(
        written(document.origins[*document.base_origin].label, name_as_is));
  std::string text = "<figcaption><span class=\"swatch base\"></span> " +
                     xml_escaped(written(document.base_called, isolated_name)) +
                     ", " + base + "; against it: ";
  // Without verdicts the rows other than the base cannot be told apart by colour, so one swatch
  // stands for them all.
  if (picture.verdicts.empty())
    text += "<span class=\"swatch same\"></span> the other " +
            xml_escaped(document.origins_called.many) + ". ";
  else
    text += "<span class=\"swatch faster\"></span> faster, "
            "<span class=\"swatch same\"></span> no clear difference, "
            "<span class=\"swatch slower\"></span> slower. ";
  text += xml_escaped(written(picture.key, isolated_name));
  // The marked rows are named only where the picture says what a mark means.
  if (!picture.mark_meaning.empty())
    text += " &#9654;: " +
            xml_escaped(written(picture.mark_meaning, isolated_name)) + " " +
            marked_names(rows) + ".";
  return text + "</figcaption>\n";
}

} // namespace

std::string section_picture(const Document &document, const Section &section) {
  // picture_row dereferences both the picture and the table, so this check has to come before any
  // row is built.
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
         legend(document, described, picture.rows) + "</figure>\n";
}

} // namespace complex32dynamic_stats
