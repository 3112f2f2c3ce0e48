#include "report/html_page.hpp"

#include "read/context_fields.hpp"
#include "report/axis.hpp"
#include "report/contents.hpp"
#include "report/wording.hpp"
#include "text/markup.hpp"
#include "text/number_text.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace complex32dynamic_stats {

namespace {

// The pictures' own units; a picture shrinks with the page, so its text
// stays readable down to a phone's 360 pixels.
constexpr double picture_width = 400;
constexpr double row_height = 40;
constexpr double picture_top = 8;
constexpr double axis_height = 44;
constexpr double margin = 12;

constexpr const char *page_style = R"(
body { font-family: "DejaVu Sans", Arial, Helvetica, sans-serif; color: #111;
  line-height: 1.45; margin: 0 auto; max-width: 58rem; padding: 0 1rem 2rem;
  overflow-wrap: anywhere; }
h1 { font-size: 1.5rem; }
h2 { font-size: 1.25rem; margin-top: 2rem; }
h3 { font-size: 1.05rem; margin-bottom: .25rem; }
.scroll { overflow-x: auto; }
table { border-collapse: collapse; margin: .5rem 0; }
th, td { padding: .2rem .5rem; border-bottom: 1px solid #ddd;
  text-align: right; white-space: nowrap; overflow-wrap: normal; }
th { background: #f2f2f2; }
td.name, th.name, td.verdict { text-align: left; }
tr.baseline td { font-weight: bold; background: #eef3fb; }
svg { display: block; width: 100%; max-width: 34rem; height: auto; }
svg text { font-size: 14px; fill: #111; }
svg .tick { font-size: 12px; fill: #444; text-anchor: middle; }
svg .grid { stroke: #ddd; }
svg .band { fill: #1f5fa8; fill-opacity: .2; stroke: #1f5fa8; }
svg .median { stroke: #111; stroke-width: 3; }
svg .baseline-line { stroke: #c0392b; stroke-dasharray: 4 3; }
svg .baseline-band { fill: #c0392b; fill-opacity: .2; stroke: #c0392b; }
dl { display: grid; grid-template-columns: max-content 1fr; gap: 0 1rem;
  margin: .25rem 0; }
dt { color: #444; }
dd { margin: 0; }
.warning { color: #8a4b00; }
)";

std::string element(const std::string &name, const std::string &text,
                    const std::string &attributes = "") {
  return "<" + name + (attributes.empty() ? "" : " " + attributes) + ">" +
         xml_escaped(text) + "</" + name + ">";
}

std::string page_ranking_table(const RankReport &report, std::size_t test) {
  std::string html = "<div class=\"scroll\"><table>\n<tr><th>#</th>"
                     "<th class=\"name\">machine</th><th>median</th>"
                     "<th>95% interval</th><th>ratio</th>"
                     "<th>95% interval</th><th class=\"name\">verdict</th>"
                     "</tr>\n";
  std::size_t place = 0;
  for (const std::size_t k : report.order[test]) {
    const RankedMachine &machine = report.machines[k];
    const Summary &summary = machine.report.tests[test];
    const TestComparison &c = machine.against_baseline[test];
    const bool baseline = k == report.baseline;
    html += baseline ? "<tr class=\"baseline\">" : "<tr>";
    html += element("td", std::to_string(++place)) +
            element("td", machine.name, "class=\"name\"") +
            element("td", significant_text(summary.median)) +
            element("td", median_interval_text(summary));
    if (baseline)
      html += element("td", "1.000") + element("td", "") +
              element("td", "baseline", "class=\"verdict\"");
    else
      html += element("td", fixed_text(c.ratio, 3)) +
              element("td", ratio_interval_text(c.ratio_interval.low,
                                                c.ratio_interval.high)) +
              element("td", verdict_text(c.verdict), "class=\"verdict\"");
    html += "</tr>\n";
  }
  return html + "</table></div>\n";
}

// A row per machine in the order of the ranking: its name and median above
// a band for the median's interval, the baseline's median as a dashed line
// through every row.
std::string ranking_picture(const RankReport &report, std::size_t test) {
  double low = HUGE_VAL;
  double high = -HUGE_VAL;
  for (const RankedMachine &machine : report.machines) {
    const Interval &interval = machine.report.tests[test].median_interval;
    low = std::min(low, interval.low);
    high = std::max(high, interval.high);
  }
  const double pad = std::max((high - low) * 0.05, std::fabs(high) * 0.01);
  low -= pad;
  high += pad;
  const double left = margin;
  const double right = picture_width - margin;
  auto x = [&](double value) {
    return left + (value - low) / (high - low) * (right - left);
  };
  const double rows_bottom =
      picture_top + row_height * static_cast<double>(report.machines.size());
  const double height = rows_bottom + axis_height;

  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                    coordinate_text(picture_width) + " " +
                    coordinate_text(height) + "\" role=\"img\" aria-label=\"" +
                    xml_escaped(std::string(test_names[test])) +
                    ": each machine's median and its 95 % interval\">\n";
  const double step = tick_step(high - low);
  for (double tick = std::ceil(low / step) * step; tick <= high; tick += step) {
    const std::string at = coordinate_text(x(tick));
    svg += "<line class=\"grid\" x1=\"" + at + "\" y1=\"" +
           coordinate_text(picture_top) + "\" x2=\"" + at + "\" y2=\"" +
           coordinate_text(rows_bottom + 4) + "\"/>\n";
    svg += "<text class=\"tick\" x=\"" + at + "\" y=\"" +
           coordinate_text(rows_bottom + 20) + "\">" + tick_label(tick, step) +
           "</text>\n";
  }
  svg += "<text class=\"tick\" x=\"" + coordinate_text(picture_width / 2) +
         "\" y=\"" + coordinate_text(rows_bottom + 38) +
         "\">It is, M Executions/Secs</text>\n";

  std::size_t row = 0;
  for (const std::size_t k : report.order[test]) {
    const RankedMachine &machine = report.machines[k];
    const Summary &summary = machine.report.tests[test];
    const bool baseline = k == report.baseline;
    const double top = picture_top + row_height * static_cast<double>(row++);
    svg += "<text x=\"" + coordinate_text(left) + "\" y=\"" +
           coordinate_text(top + 14) + "\">" +
           (baseline ? "<tspan font-weight=\"bold\">" : "<tspan>") +
           xml_escaped(machine.name) + (baseline ? " (baseline)" : "") +
           "</tspan> " + significant_text(summary.median) + "</text>\n";
    const Interval &interval = summary.median_interval;
    svg += "<rect class=\"" + std::string(baseline ? "baseline-band" : "band") +
           "\" x=\"" + coordinate_text(x(interval.low)) + "\" y=\"" +
           coordinate_text(top + 20) + "\" width=\"" +
           coordinate_text(std::max(1.0, x(interval.high) - x(interval.low))) +
           "\" height=\"14\"/>\n";
    const std::string median = coordinate_text(x(summary.median));
    svg += "<line class=\"median\" x1=\"" + median + "\" y1=\"" +
           coordinate_text(top + 17) + "\" x2=\"" + median + "\" y2=\"" +
           coordinate_text(top + 37) + "\"/>\n";
  }
  const std::string baseline_x = coordinate_text(
      x(report.machines[report.baseline].report.tests[test].median));
  svg += "<line class=\"baseline-line\" x1=\"" + baseline_x + "\" y1=\"" +
         coordinate_text(picture_top) + "\" x2=\"" + baseline_x + "\" y2=\"" +
         coordinate_text(rows_bottom) + "\"/>\n";
  return svg + "</svg>\n";
}

std::string context_item(const std::string &term, const std::string &value) {
  if (value.empty())
    return "";
  return element("dt", term) + element("dd", value) + "\n";
}

std::string machine_context(const RankedMachine &machine) {
  const Series &series = *machine.report.series;
  std::string html = element("h3", machine.name) + "\n<dl>\n" +
                     context_item("read from", series.name) +
                     context_item("runs", std::to_string(series.runs.size()));
  if (series.context) {
    // Each line's term and value; a joined field follows the one whose line
    // it goes on.
    std::vector<std::pair<std::string, std::string>> lines;
    for (const ContextField &field : context_fields) {
      const std::string text = value_text(value_of(field, *series.context));
      if (field.page_line == PageLine::own)
        lines.emplace_back(field.label, text);
      else if (field.page_line == PageLine::joined && !text.empty())
        lines.back().second += (lines.back().second.empty() ? "" : " ") + text;
    }
    for (const auto &[term, value] : lines)
      html += context_item(term, value);
  } else {
    html += context_item("context", "a folder of result files: no program "
                                    "or machine recorded");
  }
  html += "</dl>\n";
  for (const std::string &warning : warning_texts(machine.report))
    html += element("p", "Warning: " + warning, "class=\"warning\"") + "\n";
  return html;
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
      element("title", title) + "\n<style>" + page_style +
      "</style>\n</head>\n<body>\n" + element("h1", title) + "\n";
  html += element("p", "Baseline: " + report.machines[report.baseline].name +
                           ". " + unit_line +
                           " Ratio: each machine's median over "
                           "the baseline's; above 1, faster. Verdict: the "
                           "ratio's 95 % bootstrap interval excludes 1 and "
                           "the Mann-Whitney p < 0.05. In the pictures, each "
                           "machine's median is a black bar and its "
                           "interval a band; the dashed line is the "
                           "baseline's median.") +
          "\n";
  for (const std::string &note : ranking_coverage_notes(report))
    html += element("p", note) + "\n";
  for (const std::string &note : ranking_note_texts(report))
    html += element("p", "Note: " + note, "class=\"warning\"") + "\n";
  for (std::size_t test = 0; test < report.order.size(); ++test)
    html += element("h2", std::string(test_names[test]) + ", fastest first") +
            "\n" + page_ranking_table(report, test) +
            ranking_picture(report, test);
  html += element("h2", "The machines") + "\n";
  for (const RankedMachine &machine : report.machines)
    html += machine_context(machine);
  return html + "</body>\n</html>\n";
}

} // namespace complex32dynamic_stats
