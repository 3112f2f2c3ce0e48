#pragma once

// The formats of the reports, each a renderer of any document: a format is
// one more entry here and one more renderer.

#include "report/document.hpp"

#include <span>
#include <string>
#include <string_view>

namespace complex32dynamic_stats {

// Where a format is written: to standard output, as --format chooses it,
// or to a file beside the report, as an option of its own asks (--plot,
// --html).
enum class FormatUse { standard_output, file };

struct ReportFormat {
  // As the command line and the verbs name it.
  const char *name;
  std::string (*render)(const Document &document);
  FormatUse use;
};

// In the order the help lists them; the first is the default.
extern const std::span<const ReportFormat> report_formats;

// The format of that name, which the list holds; throws std::out_of_range
// for any other.
const ReportFormat &format_named(std::string_view name);

} // namespace complex32dynamic_stats
