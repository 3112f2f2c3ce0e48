#include "report/html_page.hpp"

#include "read/context_fields.hpp"
#include "report/cells.hpp"
#include "report/contents.hpp"
#include "pictures/interval_picture.hpp"
#include "pictures/picture_key.hpp"
#include "report/wording.hpp"
#include "text/markup.hpp"
#include "text/name_text.hpp"
#include "text/number_text.hpp"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace complex32dynamic_stats {

namespace {

// A ranking longer than this shows its top and bottom, and the whole of it
// one click away.
constexpr std::size_t most_rows_shown = 12;
constexpr std::size_t top_and_bottom_rows = 5;
// More notes or warnings than this are folded away.
constexpr std::size_t most_lines_shown = 6;

// The rows of a table stay one line high at any count of machines, so that
// a thousand of them still read; what is wider than the screen scrolls in
// its own box. At a phone's width the machine's name wraps, so that its
// ratio and verdict stay in view.
constexpr const char *page_style = R"(
body { font-family: "DejaVu Sans", Arial, Helvetica, sans-serif; color: #111;
  line-height: 1.45; margin: 0 auto; max-width: 80rem; padding: 0 1rem 2rem;
  overflow-wrap: anywhere; }
h1 { font-size: 1.5rem; margin-bottom: .25rem; }
h2 { font-size: 1.2rem; margin: 1.5rem 0 .25rem; }
p { margin: .4rem 0; max-width: 50rem; }
a { color: inherit; }
.pair { display: flex; flex-wrap: wrap; gap: .5rem 2rem;
  align-items: flex-start; }
.pair > * { min-width: 0; max-width: 100%; }
.pair > div { flex: 1 1 30rem; }
.pair > div.tables { flex: 0 1 auto; }
.pair > figure { flex: 1 1 20rem; max-width: 28rem; margin: 0; }
.scroll { overflow-x: auto; max-width: 100%; }
table { border-collapse: collapse; margin: .25rem 0; }
th, td { padding: .1rem .45rem; text-align: right; white-space: nowrap;
  overflow-wrap: normal; }
th { background: #f2f2f2; font-weight: 600; vertical-align: bottom;
  white-space: normal; overflow-wrap: normal; }
.ranking { font-size: .92rem; }
tr:nth-child(even) td { background: #f7f7f7; }
td.name, th.name, td.verdict, th.verdict, .context td, .context th {
  text-align: left; }
td.p, td.interval { color: #333; }
tr.baseline td { font-weight: bold; }
tr.gap td { text-align: center; color: #555; background: #fff; }
.swatch { display: inline-block; width: .8em; height: .8em;
  vertical-align: -.05em; }
.swatch.base { background: @BASE@; }
.swatch.other { background: @OTHER@; }
.context { font-size: .85rem; line-height: 1.25; }
.context td { padding-top: 0; padding-bottom: 0; }
.context td.name { position: sticky; left: 0; background: #fff; }
.context tr:nth-child(even) td.name { background: #f7f7f7; }
.context :target td, .context tr:target td { background: #fff3c4; }
details { margin: .4rem 0; }
summary { cursor: pointer; color: #1f3f6a; }
ul { margin: .25rem 0; padding-left: 1.25rem; }
.facts { font-size: 1.05rem; }
.rule, figcaption { font-size: .9rem; color: #333; }
.warning { color: #8a4b00; }
svg { display: block; width: 100%; height: auto; }
svg text { font-size: 13px; fill: #111; }
svg .tick { font-size: 11px; fill: #444; text-anchor: middle; }
svg .grid { stroke: #e2e2e2; }
svg .base { fill: @BASE@; fill-opacity: .35; }
svg .other { fill: @OTHER@; fill-opacity: .3; }
svg .value { stroke: #111; stroke-width: 2; }
svg .reference { stroke: @BASE@; stroke-width: 1.5; stroke-dasharray: 4 3; }
svg .marker { fill: #111; }
svg .name { unicode-bidi: isolate; }
svg .base-name { font-weight: bold; fill: @BASE@; }
svg .thin-name { font-size: 11px; paint-order: stroke; stroke: #fff;
  stroke-width: 3px; stroke-linejoin: round; }
@media (max-width: 30rem) {
  body { padding: 0 .5rem 2rem; }
  th, td { padding: .1rem .3rem; }
  td.name { white-space: normal; overflow-wrap: anywhere; min-width: 6rem; }
  td.verdict { white-space: normal; }
  .context td.name { min-width: 9rem; max-width: 9rem; }
}
)";

std::string replaced(std::string text, std::string_view from,
                     std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string style_sheet() {
  return replaced(replaced(page_style, "@BASE@", base_colour), "@OTHER@",
                  candidate_colour);
}

std::string element(const std::string &name, const std::string &text,
                    const std::string &attributes = "") {
  return "<" + name + (attributes.empty() ? "" : " " + attributes) + ">" +
         xml_escaped(text) + "</" + name + ">";
}

// A cell of markup already made.
std::string cell(const std::string &html, const std::string &cell_class = "") {
  return "<td" + (cell_class.empty() ? "" : " class=\"" + cell_class + "\"") +
         ">" + html + "</td>";
}

std::string anchor_of(std::size_t machine) {
  return "machine-" + std::to_string(machine);
}

// The machine's name, leading to its row of the machines' table.
std::string name_link(const RankReport &report, std::size_t machine) {
  return "<a href=\"#" + anchor_of(machine) + "\">" +
         html_name(report.machines[machine].name) + "</a>";
}

std::string count_text(std::size_t count, const char *one, const char *many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The places of a ranking that its open table shows: all of them, or its
// top and bottom.
std::vector<std::size_t> shown_places(std::size_t count) {
  std::vector<std::size_t> places;
  for (std::size_t place = 0; place < count; ++place)
    if (count <= most_rows_shown || place < top_and_bottom_rows ||
        place >= count - top_and_bottom_rows)
      places.push_back(place);
  return places;
}

std::vector<std::size_t> every_place(std::size_t count) {
  std::vector<std::size_t> places(count);
  std::iota(places.begin(), places.end(), 0);
  return places;
}

// The columns that tell how a machine stands against the baseline, in the
// order a phone keeps in view: the ratio and the verdict first.
std::string against_header() {
  return "<th>ratio</th><th class=\"verdict\">verdict</th><th>p</th>"
         "<th>ratio's 95 % interval</th>";
}

std::string against_cells(double ratio, const Interval &interval,
                          double p_value, Verdict verdict, bool baseline) {
  if (baseline)
    return cell("1.000", "ratio") + cell(base_verdict, "verdict") + cell("") +
           cell("");
  return cell(fixed_text(ratio, 3), "ratio") +
         cell(xml_escaped(verdict_text(verdict)), "verdict") +
         cell(xml_escaped(p_value_text(p_value)), "p") +
         cell(ratio_interval_text(interval.low, interval.high), "interval");
}

// The row that stands for the places a table leaves out.
std::string gap_row(std::size_t left_out, std::size_t columns) {
  return "<tr class=\"gap\"><td colspan=\"" + std::to_string(columns) +
         "\">&#8942; " + count_text(left_out, "machine", "machines") +
         " between</td></tr>\n";
}

template <typename Row>
std::string ranking_rows(const std::vector<std::size_t> &order,
                         const std::vector<std::size_t> &places,
                         std::size_t columns, const Row &row) {
  std::string html;
  for (std::size_t k = 0; k < places.size(); ++k) {
    if (k > 0 && places[k] != places[k - 1] + 1)
      html += gap_row(places[k] - places[k - 1] - 1, columns);
    html += row(places[k], order[places[k]]);
  }
  return html;
}

std::string row_start(const RankReport &report, std::size_t place,
                      std::size_t machine) {
  return std::string(machine == report.baseline ? "<tr class=\"baseline\">"
                                                : "<tr>") +
         cell(std::to_string(place + 1)) +
         cell(name_link(report, machine), "name");
}

std::string overall_table(const RankReport &report,
                          const std::vector<std::size_t> &places) {
  std::string html = "<div class=\"scroll\"><table class=\"ranking\">\n"
                     "<tr><th>#</th>"
                     "<th class=\"name\">machine</th>" +
                     against_header() + "</tr>\n";
  html +=
      ranking_rows(report.overall_order, places, 6,
                   [&report](std::size_t place, std::size_t k) {
                     const OverallComparison &o = report.machines[k].overall;
                     return row_start(report, place, k) +
                            against_cells(o.ratio, o.ratio_interval, o.p_value,
                                          o.verdict, k == report.baseline) +
                            "</tr>\n";
                   });
  return html + "</table></div>\n";
}

std::string test_table(const RankReport &report, std::size_t test,
                       const std::vector<std::size_t> &places) {
  std::string html = "<div class=\"scroll\"><table class=\"ranking\">\n"
                     "<tr><th>#</th>"
                     "<th class=\"name\">machine</th>" +
                     against_header() +
                     "<th>median</th><th>median's 95 % interval</th></tr>\n";
  html +=
      ranking_rows(report.order[test], places, 8,
                   [&report, test](std::size_t place, std::size_t k) {
                     const RankedMachine &machine = report.machines[k];
                     const Summary &summary = machine.report.tests[test];
                     const TestComparison &c = machine.against_baseline[test];
                     return row_start(report, place, k) +
                            against_cells(c.ratio, c.ratio_interval, c.p_value,
                                          c.verdict, k == report.baseline) +
                            cell(significant_text(summary.median)) +
                            cell(median_interval_text(summary), "interval") +
                            "</tr>\n";
                   });
  return html + "</table></div>\n";
}

std::string folded(const std::string &summary, const std::string &html,
                   bool open = false) {
  return std::string(open ? "<details open>" : "<details>") + "<summary>" +
         xml_escaped(summary) + "</summary>\n" + html + "</details>\n";
}

// The whole ranking, folded away where the open table shows only its top
// and bottom.
template <typename Table>
std::string ranking(const RankReport &report, const std::string &whole,
                    const Table &table) {
  const std::size_t count = report.machines.size();
  std::string html = table(shown_places(count));
  if (count > most_rows_shown)
    html += folded(whole, table(every_place(count)));
  return html;
}

// The machine's comparison with its peers, where it is slower than they.
const PeerComparison *slower_than_peers(const RankReport &report,
                                        std::size_t machine) {
  for (const PeerComparison &slow : report.peers.slower)
    if (slow.machine == machine)
      return &slow;
  return nullptr;
}

PictureRow picture_row(const RankReport &report, std::size_t k) {
  PictureRow row;
  row.name = report.machines[k].name;
  row.anchor = anchor_of(k);
  row.base = k == report.baseline;
  return row;
}

std::string legend(const RankReport &report, const std::string &marks) {
  return "<figcaption><span class=\"swatch base\"></span> the baseline, " +
         html_name(report.machines[report.baseline].name) +
         "; <span class=\"swatch other\"></span> the other machines. " +
         xml_escaped(marks) +
         (report.peers.slower.empty() ? std::string()
                                      : " &#9654;: slower than its peers.") +
         "</figcaption>\n";
}

std::string overall_picture(const RankReport &report) {
  IntervalPicture picture;
  picture.description = "Every machine's overall ratio to the baseline with "
                        "its 95 % interval, fastest first";
  picture.axis_label = "overall ratio to the baseline (above 1, faster)";
  picture.reference = 1;
  for (const std::size_t k : report.overall_order) {
    PictureRow row = picture_row(report, k);
    const OverallComparison &o = report.machines[k].overall;
    row.value = o.ratio;
    row.interval = o.ratio_interval;
    row.figure = fixed_text(o.ratio, 3);
    row.marked = slower_than_peers(report, k) != nullptr;
    picture.rows.push_back(row);
  }
  return "<figure>\n" + interval_picture(picture) +
         legend(report, "Black bar: the overall ratio. Band: its 95 % "
                        "interval. Dashed line: the baseline.") +
         "</figure>\n";
}

std::string test_picture(const RankReport &report, std::size_t test) {
  IntervalPicture picture;
  picture.description = std::string(test_names[test]) +
                        ": each machine's median and its 95 % interval, "
                        "fastest first";
  picture.axis_label = "It is, M Executions/Secs";
  picture.reference =
      report.machines[report.baseline].report.tests[test].median;
  for (const std::size_t k : report.order[test]) {
    PictureRow row = picture_row(report, k);
    const Summary &summary = report.machines[k].report.tests[test];
    row.value = summary.median;
    row.interval = summary.median_interval;
    row.figure = significant_text(summary.median);
    const PeerComparison *slow = slower_than_peers(report, k);
    row.marked = slow != nullptr && slow->slower_tests[test];
    picture.rows.push_back(row);
  }
  return "<figure>\n" + interval_picture(picture) +
         legend(report, std::string(median_mark_words) + " " +
                            median_band_words +
                            " Dashed line: the baseline's median.") +
         "</figure>\n";
}

// The shared words of a slower machine, its name leading to its row.
std::string slower_line(const RankReport &report, const PeerComparison &slow) {
  const std::string text = slower_peer_text(report, slow, isolated_name);
  const std::string &name = report.machines[slow.machine].name;
  const std::string rest =
      text.starts_with(name) ? text.substr(name.size()) : ": " + text;
  return name_link(report, slow.machine) + xml_escaped(rest);
}

std::string peers_section(const RankReport &report) {
  std::string html = "<h2 id=\"peers\">Slower than their peers</h2>\n";
  const PeerReport &peers = report.peers;
  if (peers.slower.empty())
    html += element("p", no_slower_peer_text(peers));
  std::string lines;
  for (const PeerComparison &slow : peers.slower)
    lines += "<li>" + slower_line(report, slow) + "</li>\n";
  if (!lines.empty()) {
    lines = "<ul>\n" + lines + "</ul>\n";
    html +=
        peers.slower.size() <= most_lines_shown
            ? lines
            : folded(count_text(peers.slower.size(), "machine", "machines") +
                         " slower than their peers",
                     lines, true);
  }
  return html;
}

std::size_t run_count(const RankReport &report) {
  std::size_t runs = 0;
  for (const RankedMachine &machine : report.machines)
    runs += machine.report.series->runs.size();
  return runs;
}

std::string first_screen(const RankReport &report) {
  std::string html = "<p class=\"facts\">" +
                     count_text(report.machines.size(), "machine", "machines") +
                     ", " + count_text(test_names.size(), "test", "tests") +
                     ", " + count_text(run_count(report), "run", "runs") +
                     ". Baseline: " + name_link(report, report.baseline) +
                     ". Higher is faster.</p>\n";
  html += "<div class=\"pair\">\n<div>\n"
          "<h2 id=\"overall\">Overall, fastest first</h2>\n" +
          ranking(report,
                  "The whole overall ranking, " +
                      count_text(report.machines.size(), "machine", "machines"),
                  [&report](const std::vector<std::size_t> &places) {
                    return overall_table(report, places);
                  }) +
          peers_section(report) + "</div>\n" + overall_picture(report) +
          "</div>\n";
  return html;
}

// Where each machine's notes and warnings go: under a fold when there are
// many, so that they do not push the ranking off the page.
std::string remarks(const std::vector<std::string> &lines,
                    const std::string &summary) {
  if (lines.empty())
    return "";
  std::string list = "<ul class=\"warning\">\n";
  for (const std::string &line : lines)
    list += element("li", line) + "\n";
  list += "</ul>\n";
  return lines.size() <= most_lines_shown ? list : folded(summary, list);
}

// One line per machine with warnings: the machine's name, leading to its
// row, then what is wrong with its series.
std::string warnings_section(const RankReport &report) {
  std::string list;
  std::size_t count = 0;
  for (std::size_t k = 0; k < report.machines.size(); ++k) {
    const std::vector<std::string> texts =
        warning_texts(report.machines[k].report, isolated_name);
    if (texts.empty())
      continue;
    std::string line;
    for (const std::string &text : texts)
      line += (line.empty() ? "" : "; ") + text;
    list +=
        "<li>" + name_link(report, k) + ": " + xml_escaped(line) + "</li>\n";
    ++count;
  }
  if (count == 0)
    return "";
  list = "<ul class=\"warning\">\n" + list + "</ul>\n";
  const std::string summary =
      "Warnings on " + count_text(count, "machine", "machines");
  return count <= most_lines_shown ? element("p", summary + ":") + "\n" + list
                                   : folded(summary, list);
}

// The field of the report key with the fields joined to it on its line,
// such as a system with its version.
std::string field_text(const SeriesContext &context,
                       std::string_view report_key) {
  std::string text;
  bool on_line = false;
  for (const ContextField &field : context_fields) {
    if (field.page_line != PageLine::joined)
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

bool programs_differ(const RankReport &report) {
  std::set<std::string> programs;
  for (const RankedMachine &machine : report.machines)
    if (machine.report.series->context)
      programs.insert(machine.report.series->context->program_sha256);
  return programs.size() > 1;
}

std::string context_table(const RankReport &report) {
  const bool programs = programs_differ(report);
  std::string html = "<div class=\"scroll\"><table class=\"context\">\n<tr>"
                     "<th class=\"name\">machine</th>";
  for (const Column &column : context_columns)
    html += element("th", column.heading);
  html += "<th>runs</th><th>date</th>";
  if (programs)
    html += "<th>program (SHA-256)</th>";
  html += "</tr>\n";
  for (std::size_t k = 0; k < report.machines.size(); ++k) {
    const Series &series = *report.machines[k].report.series;
    html += "<tr id=\"" + anchor_of(k) + "\"" +
            (k == report.baseline ? " class=\"baseline\">" : ">") +
            cell(html_name(report.machines[k].name), "name");
    if (!series.context) {
      html += "<td colspan=\"" + std::to_string(std::size(context_columns)) +
              "\">a folder of result files: no machine recorded</td>" +
              cell(std::to_string(series.runs.size())) + cell("");
      if (programs)
        html += cell("");
      html += "</tr>\n";
      continue;
    }
    for (const Column &column : context_columns)
      html += cell(xml_escaped(field_text(*series.context, column.key)));
    html += cell(std::to_string(series.runs.size())) +
            cell(xml_escaped(series.context->date), "date");
    if (programs)
      html += cell(xml_escaped(series.context->program_sha256.substr(0, 12)));
    html += "</tr>\n";
  }
  return html + "</table></div>\n";
}

// What else each series records, a row per machine, for the few who look.
std::string recorded_table(const RankReport &report) {
  std::vector<const ContextField *> fields;
  for (const ContextField &field : context_fields)
    if (field.page_line == PageLine::own &&
        std::none_of(std::begin(context_columns), std::end(context_columns),
                     [&field](const Column &column) {
                       return std::string_view(column.key) == field.report_key;
                     }) &&
        std::string_view(field.report_key) != "date")
      fields.push_back(&field);
  std::string html = "<div class=\"scroll\"><table class=\"context\">\n<tr>"
                     "<th class=\"name\">machine</th><th>read from</th>";
  for (const ContextField *field : fields)
    html += element("th", field->label);
  html += "</tr>\n";
  for (std::size_t k = 0; k < report.machines.size(); ++k) {
    const Series &series = *report.machines[k].report.series;
    html += "<tr>" + cell(name_link(report, k), "name") +
            cell(xml_escaped(series.name));
    for (const ContextField *field : fields)
      html +=
          cell(series.context
                   ? xml_escaped(value_text(value_of(*field, *series.context)))
                   : "");
    html += "</tr>\n";
  }
  return html + "</table></div>\n";
}

} // namespace

std::string rank_html(const RankReport &report) {
  const std::string title = std::to_string(report.machines.size()) +
                            " machines ranked by complex32dynamic";
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, "
      "initial-scale=1\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
      "'none'; style-src 'unsafe-inline'\">\n" +
      element("title", title) + "\n<style>" + style_sheet() +
      "</style>\n</head>\n<body>\n" + element("h1", title) + "\n";
  html += first_screen(report);
  html +=
      element("p", overall_rule_text(report, isolated_name), "class=\"rule\"") +
      "\n";
  if (!report.peers.groups.empty())
    html +=
        element("p", peers_rule_text(report.peers), "class=\"rule\"") + "\n";
  html += element("p",
                  std::string(unit_line) + " " +
                      ranking_ratio_line(report, isolated_name),
                  "class=\"rule\"") +
          "\n";
  for (const std::string &note : ranking_coverage_notes(report))
    html += element("p", note, "class=\"rule\"") + "\n";
  html += remarks(ranking_note_texts(report, isolated_name),
                  "Notes on the ranking");

  for (std::size_t test = 0; test < report.order.size(); ++test) {
    const std::string name(test_names[test]);
    html += "<h2 id=\"test-" + name + "\">" + name + ", fastest first</h2>\n";
    html +=
        "<div class=\"pair\">\n<div class=\"tables\">\n" +
        ranking(report,
                "The whole " + name + " ranking, " +
                    count_text(report.machines.size(), "machine", "machines"),
                [&report, test](const std::vector<std::size_t> &places) {
                  return test_table(report, test, places);
                }) +
        "</div>\n" + test_picture(report, test) + "</div>\n";
  }

  html += "<h2 id=\"machines\">The machines</h2>\n" + warnings_section(report) +
          context_table(report) +
          folded("Everything else each series records", recorded_table(report));
  return html + "</body>\n</html>\n";
}

} // namespace complex32dynamic_stats
