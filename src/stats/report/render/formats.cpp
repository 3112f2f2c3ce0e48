/*
 * Lists the renderers, each a function from a Document to a string tagged with where its output
 * goes, and finds one by name. Other code sees the array through a span, so its length is not part
 * of the declared type.
 */
#include "report/render/formats.hpp"

#include "report/render/csv.hpp"
#include "report/render/html_page.hpp"
#include "report/render/json.hpp"
#include "report/render/markdown.hpp"
#include "report/render/svg.hpp"
#include "report/render/text.hpp"

#include <stdexcept>

namespace complex32dynamic_stats {

namespace {

constexpr ReportFormat formats[] = {
    {"text", text_format, FormatUse::standard_output},
    {"markdown", markdown_format, FormatUse::standard_output},
    {"csv", csv_format, FormatUse::standard_output},
    {"json", json_format, FormatUse::standard_output},
    {"svg", svg_picture, FormatUse::file},
    {"html", html_page, FormatUse::file},
};

} // namespace

const std::span<const ReportFormat> report_formats{formats};

// The reference points into a static array, so it stays valid. Names match exactly: "CSV" throws.
const ReportFormat &format_named(std::string_view name) {
  for (const ReportFormat &format : report_formats)
    if (name == format.name)
      return format;
  throw std::out_of_range("no report format " + std::string(name));
}

} // namespace complex32dynamic_stats
