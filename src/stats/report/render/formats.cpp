#include "report/render/formats.hpp"

#include "report/render/csv.hpp"
#include "report/render/json.hpp"
#include "report/render/markdown.hpp"
#include "report/render/text.hpp"

namespace complex32dynamic_stats {

const std::array<ReportFormat, 4> report_formats{{
    {"text", text_format},
    {"markdown", markdown_format},
    {"csv", csv_format},
    {"json", json_format},
}};

const ReportFormat *find_format(std::string_view name) {
  for (const ReportFormat &format : report_formats)
    if (name == format.name)
      return &format;
  return nullptr;
}

} // namespace complex32dynamic_stats
