/*
 * Writes the three reports as JSON. Show and compare assemble their trees here from shared helpers
 * for a summary and a series' context, then pass them through json_text, which makes the final
 * text. Rank goes through its document and json_format instead. Objects are ordered, so keys
 * appear in the order they are added.
 */
#include "report/json_report.hpp"

#include "read/context_fields.hpp"
#include "report/contents.hpp"
#include "report/json_format.hpp"
#include "report/rank_document.hpp"
#include "report/wording.hpp"

#include <nlohmann/json.hpp>

namespace complex32dynamic_stats {

using json = nlohmann::ordered_json;

namespace {

// The report as JSON that any reader takes and no terminal obeys: a name
// that is not UTF-8 has U+FFFD in place of its stray bytes, and DEL and the
// C1 controls, which JSON lets stand as they are, are escaped as the
// controls below a space are.
std::string json_text(const json &report) {
  // The false keeps characters beyond ASCII as UTF-8, which is why the loop below must look for
  // controls itself. Without the replace handler, dump would throw on a name that is not UTF-8.
  const std::string text =
      report.dump(2, ' ', false, json::error_handler_t::replace);
  std::string escaped;
  escaped.reserve(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    const auto byte = static_cast<unsigned char>(text[k]);
    // Zero after the last byte fails the range test below, so nothing past the end is read.
    const unsigned next =
        k + 1 < text.size() ? static_cast<unsigned char>(text[k + 1]) : 0u;
    unsigned control = 0;
    if (byte == 0x7f)
      control = byte;
    else if (byte == 0xc2 && next >= 0x80 && next <= 0x9f)
      control = next;
    if (control == 0) {
      escaped += text[k];
      continue;
    }
    constexpr const char *digits = "0123456789abcdef";
    escaped += "\\u00";
    escaped += digits[control >> 4];
    escaped += digits[control & 0xf];
    // A C1 control took two bytes, so its second is skipped; DEL took one.
    if (byte == 0xc2)
      ++k;
  }
  return escaped + "\n";
}

json summary_json(const Summary &s) {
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

// null for a folder of result files.
json context_json(const Series &series) {
  if (!series.context)
    return nullptr;
  json context = json::object();
  // The fields' keys and order both come from the context_fields table.
  for (const ContextField &field : context_fields)
    context[field.report_key] = json_of(value_of(field, *series.context));
  return context;
}

json series_json(const SeriesReport &report) {
  // Starting as an array makes an empty list print as [] and not null.
  json tests = json::array();
  for (std::size_t test = 0; test < report.tests.size(); ++test) {
    json entry = summary_json(report.tests[test]);
    // Added after the summary's figures, so "test" is the last key of its entry.
    entry["test"] = test_names[test];
    tests.push_back(entry);
  }
  return {{"name", report.series->name},
          {"context", context_json(*report.series)},
          {"tests", tests}};
}

} // namespace

std::string show_json(const std::vector<SeriesReport> &reports) {
  json series = json::array();
  for (const SeriesReport &report : reports)
    series.push_back(series_json(report));
  return json_text(
      {{"series", series}, {"warnings", series_warnings(reports, name_as_is)}});
}

std::string compare_json(const ComparisonReport &report) {
  json tests = json::array();
  for (std::size_t test = 0; test < report.tests.size(); ++test) {
    const TestComparison &c = report.tests[test];
    // Each side's summary is nested under "base" or "new", where the CSV puts those words before
    // its column names.
    tests.push_back({{"test", test_names[test]},
                     {"base", summary_json(report.base.tests[test])},
                     {"new", summary_json(report.candidate.tests[test])},
                     {"ratio", c.ratio},
                     {"ratio_ci_low", c.ratio_interval.low},
                     {"ratio_ci_high", c.ratio_interval.high},
                     {"p_value", c.p_value},
                     {"verdict", verdict_text(c.verdict)}});
  }
  // The bootstrap's seed and resample count go out beside the results. Names are passed as they
  // came, because json_text does the escaping for the whole text.
  return json_text(
      {{"base",
        {{"name", report.base.series->name},
         {"context", context_json(*report.base.series)}}},
       {"new",
        {{"name", report.candidate.series->name},
         {"context", context_json(*report.candidate.series)}}},
       {"bootstrap",
        {{"seed", bootstrap_seed}, {"resamples", bootstrap_resamples}}},
       {"tests", tests},
       {"notes", comparison_note_texts(report.notes, name_as_is)},
       {"warnings",
        comparison_warnings(report, report.base.series->name,
                            report.candidate.series->name, name_as_is)}});
}

std::string rank_json(const RankReport &report) {
  // Already escaped by json_format, so json_text is not applied again.
  return json_format(rank_document(report));
}

} // namespace complex32dynamic_stats
