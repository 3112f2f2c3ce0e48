#pragma once

// The fields of a series' context, described once: the series file is
// written and read from this table, and the JSON report and the page show
// what it holds. A new field is one more entry.

#include "model/series.hpp"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace complex32dynamic_stats {

// Where a field is kept in memory.
using ContextMember =
    std::variant<std::string SeriesContext::*, std::string Machine::*,
                 unsigned Machine::*, std::size_t SeriesContext::*,
                 std::optional<unsigned> SeriesContext::*,
                 bool SeriesContext::*>;

// What a field holds: nothing known, a text, a count or a flag.
using FieldValue =
    std::variant<std::monostate, std::string, std::uint64_t, bool>;

enum class FieldKind { text, count, flag };

// How the page shows a field: on a line of its own, after the one before it
// on that line (a system and its version), or not at all, where the page
// says it otherwise.
enum class PageLine { own, joined, none };

struct ContextField {
  // The object of the series file that holds the field; empty for the top.
  const char *group;
  const char *key;
  // Its name in the JSON reports, whose context is flat.
  const char *report_key;
  PageLine page_line;
  // Its name on the page, where it has a line of its own.
  const char *label;
  ContextMember member;
};

// In the order of the series file.
extern const std::array<ContextField, 17> context_fields;

FieldKind kind_of(const ContextField &field);

// Empty texts, a processor count of 0 and no pinning are unknown.
FieldValue value_of(const ContextField &field, const SeriesContext &context);

// Sets the field from a value of its kind: a count too large for the field
// is the largest it holds, or for a processor unknown.
void set_field(const ContextField &field, SeriesContext &context,
               const FieldValue &value);

// The value as a series file and the JSON reports hold it: null if unknown.
nlohmann::ordered_json json_of(const FieldValue &value);

// The value as the page writes it; empty if unknown.
std::string value_text(const FieldValue &value);

} // namespace complex32dynamic_stats
