/*
 * Describes the fields of a series' context in one table, so that code reading or writing them
 * need not name each one. A row ties a field's names to a pointer to a member of SeriesContext or
 * of the Machine inside it. kind_of, value_of and set_field visit that pointer and choose by the
 * member's type; the last two reach the member through field_in. A new field of a type already
 * handled needs just a row and a new count.
 */
#include "read/context_fields.hpp"

#include <algorithm>
#include <iterator>
#include <type_traits>

namespace complex32dynamic_stats {

namespace {

const ContextField fields[] = {
    {"tool", "version", "tool_version", &SeriesContext::tool_version},
    {"", "date", "date", &SeriesContext::date},
    {"program", "path", "program_path", &SeriesContext::program_path},
    {"program", "sha256", "program_sha256", &SeriesContext::program_sha256},
    {"machine", "cpu", "cpu", &Machine::cpu},
    {"machine", "logical_processors", "logical_processors",
     &Machine::logical_processors},
    {"machine", "os", "os", &Machine::os},
    {"machine", "os_version", "os_version", &Machine::os_version},
    {"machine", "c_library", "c_library", &Machine::c_library},
    {"machine", "c_library_version", "c_library_version",
     &Machine::c_library_version},
    {"machine", "cpu_governor", "cpu_governor", &Machine::cpu_governor},
    {"machine", "host_name", "host_name", &Machine::host_name},
    {"machine", "name", "machine_name", &Machine::name},
    {"settings", "runs", "runs_requested", &SeriesContext::runs_requested},
    {"settings", "warmup", "warmup", &SeriesContext::warmup},
    {"settings", "cpu", "pinned_cpu", &SeriesContext::pinned_cpu},
    {"", "interrupted", "interrupted", &SeriesContext::interrupted},
};
// A row added or dropped without changing context_field_count stops the build.
static_assert(std::size(fields) == context_field_count);

} // namespace

const std::span<const ContextField> context_fields{fields};

namespace {

template <typename Member> struct MemberType;
// Splits a pointer to member into its two types: &Machine::cpu gives std::string as the value and
// Machine as the owner.
template <typename Value, typename Owner> struct MemberType<Value Owner::*> {
  using type = Value;
  using owner = Owner;
};

// The field's place in the context, of its own type; const where the
// context is.
template <typename Member, typename Context>
auto &field_in(Member member, Context &context) {
  // Machine's members lie one level down. The choice must be made at compile time, since a pointer
  // to a Machine member does not compile against a SeriesContext.
  if constexpr (std::is_same_v<typename MemberType<Member>::owner, Machine>)
    return context.machine.*member;
  else
    return context.*member;
}

} // namespace

FieldKind kind_of(const ContextField &field) {
  return std::visit(
      [](auto member) {
        using Value = typename MemberType<decltype(member)>::type;
        // What is neither text nor flag counts as a number: unsigned, std::size_t and the optional
        // processor alike.
        if constexpr (std::is_same_v<Value, std::string>)
          return FieldKind::text;
        else if constexpr (std::is_same_v<Value, bool>)
          return FieldKind::flag;
        else
          return FieldKind::count;
      },
      field.member);
}

FieldValue value_of(const ContextField &field, const SeriesContext &context) {
  return std::visit(
      [&context](auto member) -> FieldValue {
        // The reference is const here, so the decay below is needed for the type comparisons to
        // match.
        const auto &value = field_in(member, context);
        using Value = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, std::string>) {
          if (value.empty())
            return {};
          return value;
        } else if constexpr (std::is_same_v<Value, std::optional<unsigned>>) {
          // Processor 0 is a real one to be pinned to, so absence is told by the optional and not
          // by zero.
          if (!value)
            return {};
          return std::uint64_t{*value};
        } else if constexpr (std::is_same_v<Value, unsigned>) {
          // Zero means unknown for an unsigned member, whereas the std::size_t ones, such as
          // warmup, give their 0 as a value.
          if (value == 0)
            return {};
          return std::uint64_t{value};
        } else if constexpr (std::is_same_v<Value, bool>) {
          return value;
        } else {
          return std::uint64_t{value};
        }
      },
      field.member);
}

void set_field(const ContextField &field, SeriesContext &context,
               const FieldValue &value) {
  // A value of another kind than the field's, or an empty one, leaves the field as it was, so this
  // cannot clear a field.
  std::visit(
      [&context, &value](auto member) {
        auto &target = field_in(member, context);
        using Value = std::decay_t<decltype(target)>;
        if constexpr (std::is_same_v<Value, std::string>) {
          if (const auto *text = std::get_if<std::string>(&value))
            target = *text;
        } else if constexpr (std::is_same_v<Value, bool>) {
          if (const auto *flag = std::get_if<bool>(&value))
            target = *flag;
        } else if (const auto *count = std::get_if<std::uint64_t>(&value)) {
          if constexpr (std::is_same_v<Value, std::optional<unsigned>>) {
            // A number too large is ignored, not cut: 4294967296 cast to a 32-bit unsigned would
            // become 0, a different processor.
            if (*count <= UINT32_MAX)
              target = static_cast<unsigned>(*count);
          } else if constexpr (std::is_same_v<Value, unsigned>) {
            // A count is held at the largest instead: 4294967296 is stored as 4294967295, where a
            // plain cast would give 0, which means unknown.
            target = static_cast<unsigned>(
                std::min<std::uint64_t>(*count, UINT32_MAX));
          } else {
            target = static_cast<Value>(*count);
          }
        }
      },
      field.member);
}

} // namespace complex32dynamic_stats
