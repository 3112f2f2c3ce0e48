#pragma once

// The fields of a series' context, described once: the series file is
// written and read from this table, and the reports show what it holds by
// each field's report key. A new field is one more entry.

#include "model/series.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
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

struct ContextField {
  // The object of the series file that holds the field; empty for the top.
  const char *group;
  const char *key;
  // Its name in the reports, whose context is flat.
  const char *report_key;
  ContextMember member;
};

// In the order of the series file; as many as the series file has fields
// of context, which a history keeps a column each.
inline constexpr std::size_t context_field_count = 17;
extern const std::span<const ContextField> context_fields;

FieldKind kind_of(const ContextField &field);

// Empty texts, a processor count of 0 and no pinning are unknown.
FieldValue value_of(const ContextField &field, const SeriesContext &context);

// Sets the field from a value of its kind: a count too large for the field
// is the largest it holds, or for a processor unknown.
void set_field(const ContextField &field, SeriesContext &context,
               const FieldValue &value);

} // namespace complex32dynamic_stats
