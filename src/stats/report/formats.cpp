/*
 * Ties each format's name to its three writers, one per verb, in a fixed array, so a caller picks
 * a format once and needs no branch of its own.
 */
#include "report/formats.hpp"

#include "report/csv_report.hpp"
#include "report/json_report.hpp"
#include "report/markdown_report.hpp"
#include "report/text_report.hpp"

namespace complex32dynamic_stats {

const std::array<ReportFormat, 4> report_formats{{
    {"text", show_text, compare_text, rank_text},
    {"markdown", show_markdown, compare_markdown, rank_markdown},
    {"csv", show_csv, compare_csv, rank_csv},
    {"json", show_json, compare_json, rank_json},
}};

// The match is exact: "csv" finds the third entry, "CSV" gives null.
const ReportFormat *find_format(std::string_view name) {
  for (const ReportFormat &format : report_formats)
    if (name == format.name)
      return &format;
  return nullptr;
}

} // namespace complex32dynamic_stats
