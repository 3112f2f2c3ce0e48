/*
 * Turns the reports of one or more series, or the comparison of two, into one string of text,
 * Markdown, CSV or JSON. show_output and compare_output pick the format, build a Table or a JSON
 * value from the summaries, and hand a Table on to the renderer of that format. CSV and JSON carry
 * the figures in full; text and Markdown round them, with more digits for a ratio bound or p where
 * rounding would contradict the verdict. A test is known by its index, which must mean the same in
 * test_names and in the reports' lists.
 */
#include "tables.hpp"

#include "report_pieces.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace complex32dynamic_stats {

using json = nlohmann::ordered_json;

// Four significant digits: the runs of one series rarely agree closer.
std::string rounded(double value) {
  char text[32];
  // The general format drops trailing zeros and turns to an exponent once four digits cannot hold
  // the whole part: 1234.56 gives 1235, 2.5 stays 2.5 and 12346 gives 1.235e+04.
  const auto result = std::to_chars(text, text + sizeof text, value,
                                    std::chars_format::general, 4);
  return std::string(text, result.ptr);
}

std::string fixed(double value, int decimals) {
  // A ratio of figures too far apart: a dash, never inf or nan.
  if (!std::isfinite(value))
    return "-";
  char text[64];
  // Unlike rounded(), this keeps trailing zeros, so that a column of ratios lines up: 1.5 with
  // three decimals gives 1.500.
  const auto result = std::to_chars(text, text + sizeof text, value,
                                    std::chars_format::fixed, decimals);
  return std::string(text, result.ptr);
}

std::string bracketed(const std::string &low, const std::string &high) {
  std::string text(1, '[');
  text += low;
  text += ", ";
  text += high;
  return text + "]";
}

std::string interval_text(const Interval &interval) {
  return bracketed(rounded(interval.low), rounded(interval.high));
}

// The asterisk refers to the notes of coverage_notes(), which tests against the same 0.95; change
// one limit without the other and a mark loses its note, or a note its mark.
std::string median_interval_text(const Summary &summary) {
  return interval_text(summary.median_interval) +
         (summary.median_interval_coverage < 0.95 ? "*" : "");
}

std::vector<std::string>
coverage_notes(const std::vector<const Summary *> &summaries) {
  // The distinct run counts among the summaries short of coverage: 5, 3 and 5 leave 5 and 3,
  // sorted below to 3 and 5. If no summary falls short, there are no notes.
  std::vector<std::size_t> counts;
  for (const Summary *summary : summaries)
    if (summary->median_interval_coverage < 0.95 &&
        std::find(counts.begin(), counts.end(), summary->runs) == counts.end())
      counts.push_back(summary->runs);
  std::sort(counts.begin(), counts.end());
  std::vector<std::string> notes;
  for (std::size_t count : counts) {
    // The ranks follow from the count alone, so one note serves all summaries with that many runs.
    // The coverage is cut to three significant digits: 0.9375 becomes 93.75 and prints as 93.8.
    const Ranks ranks = median_interval_ranks(count);
    char coverage[32];
    const auto end =
        std::to_chars(coverage, coverage + sizeof coverage,
                      100 * ranks.coverage, std::chars_format::general, 3);
    notes.push_back(
        "*: " + std::to_string(count) + (count == 1 ? " run is" : " runs are") +
        " too few for a 95 % interval of the median (6 are needed); the "
        "range of the runs is shown instead, which holds the median with " +
        std::string(coverage, end.ptr) + " % confidence.");
  }
  return notes;
}

std::string ratio_bound_text(double bound) {
  // Three decimals, unless they would print a bound that excludes 1 as 1,
  // or put it on the other side of 1, against the verdict's rule.
  for (int decimals = 3;; ++decimals) {
    const std::string text = fixed(bound, decimals);
    // Stays 0 when from_chars cannot read the text, as with the dash that fixed() gives for a
    // bound of +inf or nan. Such a bound fails the test below until the limit of 17 decimals ends
    // the loop and the dash is returned.
    double printed = 0;
    std::from_chars(text.data(), text.data() + text.size(), printed);
    // Read back, the text must lie on the same side of 1 as the bound. 1.0003 first prints as
    // 1.000, which is not above 1, so a fourth decimal is tried and 1.0003 returned; an exact 1
    // passes at once as 1.000.
    if (decimals >= 17 ||
        ((printed < 1) == (bound < 1) && (printed > 1) == (bound > 1)))
      return text;
  }
}

std::string ratio_interval_text(const Interval &interval) {
  return bracketed(ratio_bound_text(interval.low),
                   ratio_bound_text(interval.high));
}

// The first column holds names; the others figures, right-aligned, unless
// the table says which of them hold words.
std::string text_table(const Table &table,
                       const std::vector<bool> &left_aligned) {
  // One width per header cell, so no row may have more cells than the header; a shorter row just
  // ends early. Widths count bytes, not characters on the screen.
  std::vector<std::size_t> widths(table.header.size());
  auto widen = [&widths](const Row &row) {
    for (std::size_t k = 0; k < row.size(); ++k)
      widths[k] = std::max(widths[k], row[k].size());
  };
  widen(table.header);
  for (const Row &row : table.rows)
    widen(row);
  // Columns beyond the end of left_aligned are right-aligned, so an empty vector gives the plain
  // layout of names and figures.
  auto is_left = [&left_aligned](std::size_t k) {
    return k == 0 || (k < left_aligned.size() && left_aligned[k]);
  };
  auto line = [&widths, &is_left](const Row &row) {
    std::string text;
    for (std::size_t k = 0; k < row.size(); ++k) {
      const std::string padding(widths[k] - row[k].size(), ' ');
      if (k > 0)
        text += "  ";
      text += is_left(k) ? row[k] + padding : padding + row[k];
    }
    // The padding of a left-aligned last cell, or an empty last cell, would leave blanks at the
    // end of the line.
    while (text.ends_with(' '))
      text.pop_back();
    return text + "\n";
  };
  std::string text = line(table.header);
  for (const Row &row : table.rows)
    text += line(row);
  return text;
}

namespace {

// Where a long line may break: at a space, but not before a figure nor
// its "%", which read with the word before them ("processor 17", "5 %").
// The last such place within the width, else the first after it.
std::size_t break_at(std::string_view line, std::size_t width) {
  // Still npos at the end if the line has no place to break at all.
  std::size_t found = std::string_view::npos;
  // Leaves out the first and last characters, so that line[k - 1] and line[k + 1] exist and
  // neither part comes out empty.
  for (std::size_t k = 1; k + 1 < line.size(); ++k) {
    const char next = line[k + 1];
    // A space after another space does not count, which keeps the break out of the line's
    // indentation and at the start of a gap. With a width of 12, "on processor 17 of" breaks at 2:
    // the space at 12 stands before a figure, and the one at 15 is past the width.
    if (line[k] != ' ' || line[k - 1] == ' ' || next == '%' ||
        (next >= '0' && next <= '9'))
      continue;
    // A space at k == width still counts as within, since the k characters before it just fill the
    // line.
    if (k > width && found != std::string_view::npos)
      break;
    found = k;
    if (k > width)
      break;
  }
  return found;
}

} // namespace

// Breaks a long line so that it reads in an 80-column terminal; the lines
// after the first are indented two more spaces than it. A word longer than
// a line, such as a path, stays whole.
std::string wrapped(std::string_view line) {
  constexpr std::size_t width = 80;
  const std::size_t margin = line.find_first_not_of(' ');
  // For an empty or blank line the search gives npos, and npos + 2 would wrap around to 1; such a
  // line counts as having no margin.
  const std::string indent((margin == std::string_view::npos ? 0 : margin) + 2,
                           ' ');
  std::string text;
  // Empty for the first line, whose margin is still part of the line itself. From the second on it
  // is the indent, which then takes its share of the width: a line that begins with two spaces
  // goes on with four and has 76 columns left.
  std::string_view prefix;
  while (prefix.size() + line.size() > width) {
    const std::size_t space = break_at(line, width - prefix.size());
    if (space == std::string_view::npos)
      break;
    text += std::string(prefix) + std::string(line.substr(0, space)) + "\n";
    // Drops the whole gap at the break, so that the next line starts right after its prefix. If
    // only blanks follow, the text so far is complete and already ends in a newline.
    const std::size_t next = line.find_first_not_of(' ', space);
    if (next == std::string_view::npos)
      return text;
    line = line.substr(next);
    prefix = indent;
  }
  return text + std::string(prefix) + std::string(line) + "\n";
}

std::string markdown_table(const Table &table) {
  auto line = [](const Row &row) {
    std::string text = "|";
    for (const std::string &cell : row)
      text += " " + cell + " |";
    return text + "\n";
  };
  std::string text = line(table.header) + "|";
  // This row sets the alignment: a colon on the right aligns the figures right, while the first
  // column keeps the renderer's default.
  for (std::size_t k = 0; k < table.header.size(); ++k)
    text += k == 0 ? "---|" : "---:|";
  text += "\n";
  for (const Row &row : table.rows)
    text += line(row);
  return text;
}

namespace {

std::string csv_cell(const std::string &cell) {
  // A comma, quote or line break would split the cell or the row, so such a cell is quoted and its
  // own quotes doubled: a,"b" becomes "a,""b""".
  if (cell.find_first_of(",\"\r\n") == std::string::npos)
    return cell;
  std::string quoted = "\"";
  for (char c : cell)
    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

} // namespace

std::string csv_table(const Table &table) {
  auto line = [](const Row &row) {
    std::string text;
    for (std::size_t k = 0; k < row.size(); ++k) {
      text += (k == 0 ? "" : ",");
      text += csv_cell(row[k]);
    }
    return text + "\n";
  };
  std::string text = line(table.header);
  for (const Row &row : table.rows)
    text += line(row);
  return text;
}

// The heading goes before each line, not once above them. An empty list gives an empty string, so
// callers can append the result without a check.
std::string list_lines(const char *heading,
                       const std::vector<std::string> &lines) {
  std::string text;
  for (const std::string &line : lines)
    text += std::string(heading) + line + "\n";
  return text;
}

// Like list_lines(), but the heading is joined to the line before wrapping, so that it counts
// towards the width.
std::string wrapped_lines(const char *heading,
                          const std::vector<std::string> &lines) {
  std::string text;
  for (const std::string &line : lines)
    text += wrapped(std::string(heading) + line);
  return text;
}

// A series' warnings, each after the series' name or label.
std::vector<std::string> named_warnings(const SeriesReport &report,
                                        const std::string &name) {
  std::vector<std::string> warnings;
  for (const std::string &warning : report.warnings)
    warnings.push_back(name + ": " + warning);
  return warnings;
}

namespace {

// Where the series came from, as far as it is known: the runs and date,
// then the program.
std::string origin_line(const Series &series) {
  std::string text =
      series.name + ": " + std::to_string(series.runs.size()) + " runs";
  if (!series.has_context)
    return text + " (a folder of result files)";
  return text + ", " + series.context.date;
}

std::string program_line(const SeriesContext &context) {
  std::string text = "of " + context.program_path;
  // Twelve digits serve to tell programs apart at a glance; context_json() gives the whole hash.
  if (!context.program_sha256.empty())
    text += " (SHA-256 " + context.program_sha256.substr(0, 12) + "...)";
  return text;
}

std::string machine_line(const Machine &machine) {
  std::string text =
      "on " + (machine.cpu.empty() ? "an unknown processor" : machine.cpu);
  // A count of 0 is taken as unknown and left out. So is the C library's version when the library
  // has no name.
  if (machine.logical_processors != 0)
    text += ", " + std::to_string(machine.logical_processors) +
            " logical processors";
  text += ", " + machine.os + " " + machine.os_version;
  if (!machine.c_library.empty())
    text += ", " + machine.c_library;
  if (!machine.c_library.empty() && !machine.c_library_version.empty())
    text += " " + machine.c_library_version;
  return text;
}

std::string pinning_text(const SeriesContext &context) {
  // Tests whether a processor was given, not its number, since processor 0 is a valid choice.
  if (!context.pinned_cpu)
    return "";
  return ", pinned to processor " + std::to_string(*context.pinned_cpu);
}

} // namespace

// The origin of a series, wrapped; its machine may be said already, by the
// series before it.
std::string origin_text(const std::string &label, const Series &series,
                        const Series *before) {
  std::string text = wrapped(label + origin_line(series));
  if (!series.has_context)
    return text;
  text += wrapped("  " + program_line(series.context));
  const std::string machine = machine_line(series.context.machine);
  // Machines are compared by the text that would be printed, so two that differ just in a field
  // the text omits, such as the host name or the governor, count as the same. The pinning is added
  // apart from it, as it can differ between series from one machine.
  const bool same_machine = before != nullptr && before->has_context &&
                            machine_line(before->context.machine) == machine;
  return text +
         wrapped("  " + (same_machine ? "on the same machine" : machine) +
                 pinning_text(series.context));
}

namespace {

// The figure function sets the precision of the doubles. The series column has to be added to the
// header and the rows alike, or the cells would shift by one against their names.
Table show_table(const std::vector<SeriesReport> &reports, bool with_series,
                 std::string (*figure)(double)) {
  Table table;
  if (with_series)
    table.header.push_back("series");
  // The order must match that of the cells below; nothing but position ties a figure to its
  // column.
  const Row columns = {"test",        "runs", "median", "ci_low", "ci_high",
                       "ci_coverage", "p10",  "p90",    "min",    "max"};
  table.header.insert(table.header.end(), columns.begin(), columns.end());
  for (const SeriesReport &report : reports)
    for (std::size_t test = 0; test < report.tests.size(); ++test) {
      const Summary &s = report.tests[test];
      Row row;
      if (with_series)
        row.push_back(report.series->name);
      const Row cells = {test_names[test],
                         std::to_string(s.runs),
                         figure(s.median),
                         figure(s.median_interval.low),
                         figure(s.median_interval.high),
                         figure(s.median_interval_coverage),
                         figure(s.p10),
                         figure(s.p90),
                         figure(s.min),
                         figure(s.max)};
      row.insert(row.end(), cells.begin(), cells.end());
      table.rows.push_back(row);
    }
  return table;
}

// The text and markdown table of one series: the interval in one column.
Table readable_show_table(const SeriesReport &report) {
  // The series' name is not in the table: show_output() writes it above, as a Markdown heading or
  // in the origin lines.
  Table table{
      {"test", "runs", "median", "95% interval", "p10", "p90", "min", "max"},
      {}};
  for (std::size_t test = 0; test < report.tests.size(); ++test) {
    const Summary &s = report.tests[test];
    table.rows.push_back({test_names[test], std::to_string(s.runs),
                          rounded(s.median), median_interval_text(s),
                          rounded(s.p10), rounded(s.p90), rounded(s.min),
                          rounded(s.max)});
  }
  return table;
}

} // namespace

json summary_json(const Summary &s) {
  // A list of pairs that each begin with a string becomes a JSON object, with its keys in this
  // order. An inf or nan comes out as null when dumped, where CSV has an empty field.
  return {{"runs", s.runs},
          {"median", s.median},
          {"ci_low", s.median_interval.low},
          {"ci_high", s.median_interval.high},
          {"ci_coverage", s.median_interval_coverage},
          {"p10", s.p10},
          {"p90", s.p90},
          {"min", s.min},
          {"max", s.max}};
}

json context_json(const Series &series) {
  // Converts to JSON null, so a series without context still has the key, with no object under it.
  if (!series.has_context)
    return nullptr;
  const SeriesContext &context = series.context;
  const Machine &machine = context.machine;
  // An empty string means not known and becomes null, so that a reader of the JSON need not treat
  // "" as a special case.
  auto text = [](const std::string &value) {
    return value.empty() ? json(nullptr) : json(value);
  };
  return {{"program_path", text(context.program_path)},
          {"program_sha256", text(context.program_sha256)},
          {"date", text(context.date)},
          {"cpu", text(machine.cpu)},
          {"logical_processors", machine.logical_processors},
          {"os", text(machine.os)},
          {"os_version", text(machine.os_version)},
          {"cpu_governor", text(machine.cpu_governor)},
          {"host_name", text(machine.host_name)},
          {"interrupted", context.interrupted}};
}

namespace {

json series_json(const SeriesReport &report) {
  json tests = json::array();
  for (std::size_t test = 0; test < report.tests.size(); ++test) {
    json entry = summary_json(report.tests[test]);
    // ordered_json keeps the order of insertion, so the test's name comes after its figures in the
    // entry.
    entry["test"] = test_names[test];
    tests.push_back(entry);
  }
  return {{"name", report.series->name},
          {"context", context_json(*report.series)},
          {"tests", tests}};
}

std::vector<std::string>
all_warnings(const std::vector<SeriesReport> &reports) {
  std::vector<std::string> warnings;
  for (const SeriesReport &report : reports) {
    const std::vector<std::string> named =
        named_warnings(report, report.series->name);
    warnings.insert(warnings.end(), named.begin(), named.end());
  }
  return warnings;
}

// One row per test, in two layouts: the readable one, for Markdown, joins each interval into one
// rounded cell; the other, for CSV, gives each bound a column of its own and full precision. A
// layout's header and row must change together, since cells are matched by position.
Table compare_table(const ComparisonReport &report, bool readable) {
  Table table;
  if (readable)
    table.header = {"test",
                    "base median",
                    "base 95% interval",
                    "new median",
                    "new 95% interval",
                    "ratio",
                    "ratio 95% interval",
                    "p",
                    "verdict"};
  else
    table.header = {
        "test",         "base_runs",        "base_median",     "base_ci_low",
        "base_ci_high", "base_ci_coverage", "new_runs",        "new_median",
        "new_ci_low",   "new_ci_high",      "new_ci_coverage", "ratio",
        "ratio_ci_low", "ratio_ci_high",    "p_value",         "verdict"};
  for (std::size_t test = 0; test < report.tests.size(); ++test) {
    const Summary &base = report.base.tests[test];
    const Summary &fresh = report.fresh.tests[test];
    const TestComparison &c = report.tests[test];
    if (readable) {
      table.rows.push_back({test_names[test], rounded(base.median),
                            median_interval_text(base), rounded(fresh.median),
                            median_interval_text(fresh), fixed(c.ratio, 3),
                            ratio_interval_text(c.ratio_interval),
                            p_value_text(c.p_value), verdict_text(c.verdict)});
      continue;
    }
    table.rows.push_back(
        {test_names[test], std::to_string(base.runs), exact_figure(base.median),
         exact_figure(base.median_interval.low),
         exact_figure(base.median_interval.high),
         exact_figure(base.median_interval_coverage),
         std::to_string(fresh.runs), exact_figure(fresh.median),
         exact_figure(fresh.median_interval.low),
         exact_figure(fresh.median_interval.high),
         exact_figure(fresh.median_interval_coverage), exact_figure(c.ratio),
         exact_figure(c.ratio_interval.low),
         exact_figure(c.ratio_interval.high), exact_figure(c.p_value),
         verdict_text(c.verdict)});
  }
  return table;
}

// The names are the caller's choice: compare_output() passes the series' own names for JSON and
// Markdown, but BASE and NEW for text, where the origin lines tie these to the series. The base's
// warnings come first.
std::vector<std::string> comparison_remarks(const ComparisonReport &report,
                                            const std::string &base_name,
                                            const std::string &fresh_name) {
  std::vector<std::string> remarks = named_warnings(report.base, base_name);
  const std::vector<std::string> fresh =
      named_warnings(report.fresh, fresh_name);
  remarks.insert(remarks.end(), fresh.begin(), fresh.end());
  return remarks;
}

// Two lines per test, to fit 80 columns: the medians of BASE and NEW, then
// the ratio and what it says.
std::string compare_text_table(const ComparisonReport &report) {
  // text_table() knows a single header row, so the second line of headings goes in as the first of
  // the rows and is padded like the figures below it.
  Table table{
      {"test", "base median", "95% interval", "new median", "95% interval"},
      {{"", "ratio", "95% interval", "p", "verdict"}}};
  for (std::size_t test = 0; test < report.tests.size(); ++test) {
    const Summary &base = report.base.tests[test];
    const Summary &fresh = report.fresh.tests[test];
    const TestComparison &c = report.tests[test];
    table.rows.push_back({test_names[test], rounded(base.median),
                          median_interval_text(base), rounded(fresh.median),
                          median_interval_text(fresh)});
    table.rows.push_back({"", fixed(c.ratio, 3),
                          ratio_interval_text(c.ratio_interval),
                          p_value_text(c.p_value), verdict_text(c.verdict)});
  }
  // The third and fifth columns are left-aligned, as they hold intervals and, on a test's second
  // line, the verdict; medians, ratio and p stay right-aligned.
  return text_table(table, {true, false, true, false, true});
}

constexpr const char *ratio_line =
    "Ratio: NEW/BASE of the medians; above 1, NEW is faster. Verdict: the "
    "ratio's 95 % bootstrap interval excludes 1 and the Mann-Whitney "
    "p < 0.05.";

} // namespace

std::string exact_figure(double value) {
  // An empty field, as CSV has for what is not known, never inf or nan.
  if (!std::isfinite(value))
    return "";
  char text[64];
  // Without a format or precision, to_chars writes the shortest text that reads back as the same
  // double, so 0.1 gives 0.1 and no digit is lost.
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string p_value_text(double p) {
  // The general format would turn to an exponent for figures this small, such as 5e-05.
  if (p < 0.0001)
    return "<0.0001";
  // Two digits, unless they would print a p below 0.05 as 0.05 or one
  // above it below: the verdict's rule must read true of the figure.
  for (int digits = 2;; ++digits) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, p,
                                      std::chars_format::general, digits);
    double printed = 0;
    std::from_chars(text, result.ptr, printed);
    // For a p of 0.0496 two digits give 0.05, which is not below the limit while p is, so a third
    // digit is tried and 0.0496 returned. For 0.0504 the text 0.05 stands, as neither is below it.
    // At 17 digits a double reads back exactly, so the loop need not go further.
    if (digits >= 17 || (printed < 0.05) == (p < 0.05))
      return std::string(text, result.ptr);
  }
}

// The names must match exactly, in lower case. Anything else, the empty string too, gives nullopt,
// and the caller has to decide what to do then.
std::optional<Format> format_named(std::string_view name) {
  if (name == "text")
    return Format::text;
  if (name == "markdown")
    return Format::markdown;
  if (name == "csv")
    return Format::csv;
  if (name == "json")
    return Format::json;
  return std::nullopt;
}

namespace {

std::vector<std::string>
show_coverage_notes(const std::vector<SeriesReport> &reports) {
  // Points into the reports instead of copying the summaries; the pointers are not kept beyond
  // this call, so the reports need to live no longer than it.
  std::vector<const Summary *> summaries;
  for (const SeriesReport &report : reports)
    for (const Summary &summary : report.tests)
      summaries.push_back(&summary);
  return coverage_notes(summaries);
}

std::vector<std::string>
compare_coverage_notes(const ComparisonReport &report) {
  // Both series go into one list, so that equal run counts on the two sides share a note: 4 runs
  // against 4 give one, 4 against 5 give two.
  std::vector<const Summary *> summaries;
  for (const SeriesReport *series : {&report.base, &report.fresh})
    for (const Summary &summary : series->tests)
      summaries.push_back(&summary);
  return coverage_notes(summaries);
}

} // namespace

std::string show_output(const std::vector<SeriesReport> &reports,
                        Format format) {
  switch (format) {
  case Format::csv:
    // CSV holds the table and nothing else: notes and warnings are left out, as their lines would
    // not parse as rows. Low coverage can still be seen in the ci_coverage column.
    return csv_table(show_table(reports, true, exact_figure));
  case Format::json: {
    json series = json::array();
    for (const SeriesReport &report : reports)
      series.push_back(series_json(report));
    return json{{"series", series}, {"warnings", all_warnings(reports)}}.dump(
               2) +
           "\n";
  }
  case Format::markdown: {
    std::string text;
    for (const SeriesReport &report : reports)
      text += "### " + report.series->name + "\n\n" +
              markdown_table(readable_show_table(report)) + "\n";
    text += std::string(unit_line) + "\n" +
            list_lines("", show_coverage_notes(reports));
    const std::vector<std::string> warnings = all_warnings(reports);
    // The blank line belongs to the list, so without warnings the text ends with the unit line and
    // the notes.
    if (!warnings.empty())
      text += "\n" + list_lines("- Warning: ", warnings);
    return text;
  }
  case Format::text:
    // Goes on to the text layout after the switch, which also gives the function a return on every
    // path.
    break;
  }
  std::string text;
  for (const SeriesReport &report : reports)
    text += origin_text("", *report.series) + "\n" +
            text_table(readable_show_table(report)) + "\n";
  text += wrapped(unit_line) + wrapped_lines("", show_coverage_notes(reports));
  return text + wrapped_lines("Warning: ", all_warnings(reports));
}

std::string compare_output(const ComparisonReport &report, Format format) {
  const std::vector<std::string> warnings = comparison_remarks(
      report, report.base.series->name, report.fresh.series->name);
  switch (format) {
  case Format::csv:
    return csv_table(compare_table(report, false));
  case Format::json: {
    json tests = json::array();
    for (std::size_t test = 0; test < report.tests.size(); ++test) {
      const TestComparison &c = report.tests[test];
      tests.push_back({{"test", test_names[test]},
                       {"base", summary_json(report.base.tests[test])},
                       {"new", summary_json(report.fresh.tests[test])},
                       {"ratio", c.ratio},
                       {"ratio_ci_low", c.ratio_interval.low},
                       {"ratio_ci_high", c.ratio_interval.high},
                       {"p_value", c.p_value},
                       {"verdict", verdict_text(c.verdict)}});
    }
    // The seed and the number of resamples go along with the figures, since the ratio's bootstrap
    // interval depends on both. Notes and warnings stay separate lists, and are empty arrays when
    // there are none.
    return json{
               {"base",
                {{"name", report.base.series->name},
                 {"context", context_json(*report.base.series)}}},
               {"new",
                {{"name", report.fresh.series->name},
                 {"context", context_json(*report.fresh.series)}}},
               {"bootstrap",
                {{"seed", bootstrap_seed}, {"resamples", bootstrap_resamples}}},
               {"tests", tests},
               {"notes", report.notes},
               {"warnings", warnings}}
               .dump(2) +
           "\n";
  }
  case Format::markdown:
    // The blank line before the remarks is written if there is a note or a warning, so the list is
    // parted from the paragraph above and no stray blank line ends the text.
    return markdown_table(compare_table(report, true)) + "\n" +
           "Base: " + report.base.series->name +
           "; new: " + report.fresh.series->name +
           ". Ratio: NEW/BASE of the median \"It is\"; above 1, NEW is "
           "faster.\n" +
           list_lines("", compare_coverage_notes(report)) +
           (report.notes.empty() && warnings.empty() ? "" : "\n") +
           list_lines("- Note: ", report.notes) +
           list_lines("- Warning: ", warnings);
  case Format::text:
    break;
  }
  // The series are named once, at the top; BASE and NEW stand for them.
  return origin_text("BASE ", *report.base.series) +
         origin_text("NEW  ", *report.fresh.series, report.base.series) + "\n" +
         compare_text_table(report) + "\n" + wrapped(unit_line) +
         wrapped_lines("", compare_coverage_notes(report)) +
         wrapped(ratio_line) + wrapped_lines("Note: ", report.notes) +
         wrapped_lines("Warning: ", comparison_remarks(report, "BASE", "NEW"));
}

} // namespace complex32dynamic_stats
