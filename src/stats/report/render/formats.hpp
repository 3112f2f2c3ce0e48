#pragma once

// The formats of the reports, each a renderer of any document: a format is
// one more entry here and one more renderer.

#include "report/document.hpp"

#include <array>
#include <string>
#include <string_view>

namespace complex32dynamic_stats {

struct ReportFormat {
  // As the command line names it.
  const char *name;
  std::string (*render)(const Document &document);
};

// In the order the help lists them; the first is the default.
extern const std::array<ReportFormat, 4> report_formats;

// The format of that name, or null.
const ReportFormat *find_format(std::string_view name);

} // namespace complex32dynamic_stats
