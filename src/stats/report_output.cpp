/*
 * Hands a report of show or compare to the writer of the format asked for and returns that
 * writer's string unchanged.
 */
#include "report_output.hpp"

#include "report_csv.hpp"
#include "report_json.hpp"
#include "report_markdown.hpp"
#include "report_text.hpp"

namespace complex32dynamic_stats {

// Text leaves the switch and is returned after it, so every path has a value.
std::string show_output(const std::vector<SeriesReport> &reports,
                        Format format) {
  switch (format) {
  case Format::csv:
    return show_csv(reports);
  case Format::json:
    return show_json(reports);
  case Format::markdown:
    return show_markdown(reports);
  case Format::text:
    break;
  }
  return show_text(reports);
}

// Same pattern as show_output: a new format needs a case in both, or it comes out as text.
std::string compare_output(const ComparisonReport &report, Format format) {
  switch (format) {
  case Format::csv:
    return compare_csv(report);
  case Format::json:
    return compare_json(report);
  case Format::markdown:
    return compare_markdown(report);
  case Format::text:
    break;
  }
  return compare_text(report);
}

} // namespace complex32dynamic_stats
