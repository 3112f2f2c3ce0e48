/*
 * A fixed table maps the report keys of context fields to their place and label: page_field says
 * where a field goes, value_text what is written there. A key missing from the table still
 * appears, labelled by itself, so a new field needs an entry only for a better label or another
 * place.
 */
#include "report/render/page/context_layout.hpp"

#include <string_view>

namespace complex32dynamic_stats {

namespace {

struct KnownField {
  const char *report_key;
  PageLine line;
  const char *label;
};

// A joined entry extends the line of the field before it in context_fields, not of the one before
// it here.
constexpr KnownField known_fields[] = {
    {"tool_version", PageLine::own, "tool version"},
    {"date", PageLine::own, "date"},
    {"program_path", PageLine::own, "program"},
    {"program_sha256", PageLine::own, "SHA-256"},
    {"cpu", PageLine::own, "processor"},
    {"logical_processors", PageLine::own, "logical processors"},
    {"os", PageLine::own, "system"},
    {"os_version", PageLine::joined, ""},
    {"c_library", PageLine::own, "C library"},
    {"c_library_version", PageLine::joined, ""},
    {"cpu_governor", PageLine::own, "CPU governor"},
    {"host_name", PageLine::own, "host name"},
    {"machine_name", PageLine::own, "name"},
    // The runs done, which the page gives, may be fewer.
    {"runs_requested", PageLine::none, ""},
    {"warmup", PageLine::own, "warm-up runs"},
    {"pinned_cpu", PageLine::own, "pinned to processor"},
    // The page warns of it instead.
    {"interrupted", PageLine::none, ""},
};

} // namespace

PageField page_field(const ContextField &field) {
  for (const KnownField &known : known_fields)
    if (std::string_view(known.report_key) == field.report_key)
      return {known.line, known.label};
  return {PageLine::own, field.report_key};
}

std::string value_text(const FieldValue &value) {
  if (const auto *text = std::get_if<std::string>(&value))
    return *text;
  if (const auto *count = std::get_if<std::uint64_t>(&value))
    return std::to_string(*count);
  if (const auto *flag = std::get_if<bool>(&value))
    return *flag ? "yes" : "no";
  // Whatever else the variant holds counts as unknown; field_text skips the empty text, so no
  // stray space is left on a joined line.
  return "";
}

} // namespace complex32dynamic_stats
