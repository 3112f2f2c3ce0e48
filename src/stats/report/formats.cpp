#include "report/formats.hpp"

#include "report/csv_report.hpp"
#include "report/json_report.hpp"
#include "report/markdown_report.hpp"
#include "report/text_report.hpp"

namespace complex32dynamic_stats {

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
