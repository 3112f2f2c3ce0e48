#include "report/render/page/origins.hpp"

#include "report/render/page/context_layout.hpp"
#include "report/render/page/markup.hpp"
#include "report/words.hpp"
#include "text/characters.hpp"
#include "text/markup.hpp"

#include <algorithm>
#include <set>
#include <string_view>

namespace complex32dynamic_stats {

namespace {

// The field of the report key with the fields joined to it on its line,
// such as a system with its version.
std::string field_text(const SeriesContext &context,
                       std::string_view report_key) {
  std::string text;
  bool on_line = false;
  for (const ContextField &field : context_fields) {
    if (page_field(field).line != PageLine::joined)
      on_line = report_key == field.report_key;
    if (!on_line)
      continue;
    const std::string value = value_text(value_of(field, context));
    if (!value.empty())
      text += (text.empty() ? "" : " ") + value;
  }
  return text;
}

// The fields of the compact table, a column each by their report keys; a
// system and a C library with their versions.
struct Column {
  const char *heading;
  const char *key;
};
constexpr Column context_columns[] = {
    {"processor", "cpu"},
    {"logical processors", "logical_processors"},
    {"system", "os"},
    {"C library", "c_library"},
};

bool programs_differ(const Document &document) {
  std::set<std::string> programs;
  for (const Origin &origin : document.origins)
    if (origin.series->context)
      programs.insert(origin.series->context->program_sha256);
  return programs.size() > 1;
}

// The heading of the column that names each origin.
std::string name_heading(const Document &document) {
  return element("th", document.origins_called.one, "class=\"name\"");
}

// An origin's name as it came.
std::string name_of(const Origin &origin) {
  return written(origin.label, name_as_is);
}

// The cells of an origin's row after its name: what its series records of
// the machine, its runs and date, and its program where programs differ.
std::string context_cells(const Series &series, bool programs) {
  if (!series.context) {
    // Appended piece by piece: GCC 12 at -O3 for 32-bit x86 takes a
    // literal added to a fresh number's text for an overlapping copy.
    std::string html = "<td colspan=\"";
    html += std::to_string(std::size(context_columns));
    html += "\">a folder of result files: no machine recorded</td>";
    html += cell(std::to_string(series.runs.size())) + cell("");
    if (programs)
      html += cell("");
    return html;
  }
  std::string html;
  for (const Column &column : context_columns)
    html += cell(xml_escaped(
        escape_lookalike_characters(field_text(*series.context, column.key))));
  html += cell(std::to_string(series.runs.size())) +
          cell(xml_escaped(series.context->date), "date");
  if (programs)
    html += cell(xml_escaped(series.context->program_sha256.substr(0, 12)));
  return html;
}

std::string context_table(const Document &document) {
  const bool programs = programs_differ(document);
  std::string html = "<div class=\"scroll\"><table class=\"context\">\n<tr>" +
                     name_heading(document);
  for (const Column &column : context_columns)
    html += element("th", column.heading);
  html += "<th>runs</th><th>date</th>";
  if (programs)
    html += "<th>program (SHA-256)</th>";
  html += "</tr>\n";
  for (std::size_t k = 0; k < document.origins.size(); ++k)
    html += "<tr id=\"" + anchor_of(document, k) + "\"" +
            (document.base_origin == k ? " class=\"baseline\">" : ">") +
            cell(html_name(name_of(document.origins[k])), "name") +
            context_cells(*document.origins[k].series, programs) + "</tr>\n";
  return html + "</table></div>\n";
}

// What else each series records, a row per machine, for the few who look.
std::string recorded_table(const Document &document) {
  std::vector<const ContextField *> fields;
  for (const ContextField &field : context_fields)
    if (page_field(field).line == PageLine::own &&
        std::none_of(std::begin(context_columns), std::end(context_columns),
                     [&field](const Column &column) {
                       return std::string_view(column.key) == field.report_key;
                     }) &&
        std::string_view(field.report_key) != "date")
      fields.push_back(&field);
  std::string html = "<div class=\"scroll\"><table class=\"context\">\n<tr>" +
                     name_heading(document) + "<th>read from</th>";
  for (const ContextField *field : fields)
    html += element("th", page_field(*field).label);
  html += "</tr>\n";
  for (const Origin &origin : document.origins) {
    const Series &series = *origin.series;
    html += "<tr>" + cell(page_prose(document, origin.label), "name") +
            cell(xml_escaped(escape_lookalike_characters(series.name)));
    for (const ContextField *field : fields)
      html += cell(series.context
                       ? xml_escaped(escape_lookalike_characters(
                             value_text(value_of(*field, *series.context))))
                       : "");
    html += "</tr>\n";
  }
  return html + "</table></div>\n";
}

// One line per machine with warnings: the machine's name, leading to its
// row, then what is wrong with its series.
std::string warnings_section(const Document &document) {
  std::vector<std::string> lines(document.origins.size());
  for (const Remark &remark : document.warnings) {
    std::string &line = lines.at(remark.origin);
    line += (line.empty() ? "" : "; ") + written(remark.text, isolated_name);
  }
  std::string list;
  std::size_t count = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].empty())
      continue;
    list += "<li>" + page_prose(document, document.origins[k].label) + ": " +
            xml_escaped(lines[k]) + "</li>\n";
    ++count;
  }
  if (count == 0)
    return "";
  list = "<ul class=\"warning\">\n" + list + "</ul>\n";
  const std::string summary =
      "Warnings on " + count_text(count, document.origins_called.one,
                                  document.origins_called.many);
  return count <= most_lines_shown ? element("p", summary + ":") + "\n" + list
                                   : folded(summary, list);
}

} // namespace

std::string origins_section(const Document &document) {
  const std::string &many = document.origins_called.many;
  return "<h2 id=\"" + xml_escaped(many) + "\">The " + xml_escaped(many) +
         "</h2>\n" + warnings_section(document) + context_table(document) +
         folded("Everything else each series records",
                recorded_table(document));
}

} // namespace complex32dynamic_stats
