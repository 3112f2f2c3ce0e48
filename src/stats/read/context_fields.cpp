/*
 * Lists the context's fields in one table and reads, sets and prints them through it. An entry
 * keeps its member pointer in a variant, so std::visit runs a generic lambda for the type at hand
 * and if constexpr picks the handling at compile time. value_of lifts a stored member into a
 * FieldValue and set_field puts one back, while json_of and value_text turn one into output. None
 * of these functions names a particular field, so an entry of a type already handled needs no
 * change in them.
 */
#include "read/context_fields.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <type_traits>

namespace complex32dynamic_stats {

// The order carries meaning: a joined field continues the line of the entry before it, so
// os_version must directly follow os, and c_library_version c_library. The number of entries is
// part of the array's type and has to change here and in the header together.
const std::array<ContextField, 17> context_fields{{
    {"tool", "version", "tool_version", PageLine::own, "tool version",
     &SeriesContext::tool_version},
    {"", "date", "date", PageLine::own, "date", &SeriesContext::date},
    {"program", "path", "program_path", PageLine::own, "program",
     &SeriesContext::program_path},
    {"program", "sha256", "program_sha256", PageLine::own, "SHA-256",
     &SeriesContext::program_sha256},
    {"machine", "cpu", "cpu", PageLine::own, "processor", &Machine::cpu},
    {"machine", "logical_processors", "logical_processors", PageLine::own,
     "logical processors", &Machine::logical_processors},
    {"machine", "os", "os", PageLine::own, "system", &Machine::os},
    {"machine", "os_version", "os_version", PageLine::joined, "",
     &Machine::os_version},
    {"machine", "c_library", "c_library", PageLine::own, "C library",
     &Machine::c_library},
    {"machine", "c_library_version", "c_library_version", PageLine::joined, "",
     &Machine::c_library_version},
    {"machine", "cpu_governor", "cpu_governor", PageLine::own, "CPU governor",
     &Machine::cpu_governor},
    {"machine", "host_name", "host_name", PageLine::own, "host name",
     &Machine::host_name},
    {"machine", "name", "machine_name", PageLine::own, "name", &Machine::name},
    // The runs done, which the page gives, may be fewer.
    {"settings", "runs", "runs_requested", PageLine::none, "",
     &SeriesContext::runs_requested},
    {"settings", "warmup", "warmup", PageLine::own, "warm-up runs",
     &SeriesContext::warmup},
    {"settings", "cpu", "pinned_cpu", PageLine::own, "pinned to processor",
     &SeriesContext::pinned_cpu},
    // The page warns of it instead.
    {"", "interrupted", "interrupted", PageLine::none, "",
     &SeriesContext::interrupted},
}};

namespace {

// Splits a pointer to member into the type of the value and the class that owns it. Only the
// specialisation has a body, so using it with another type does not compile.
template <typename Member> struct MemberType;
template <typename Value, typename Owner> struct MemberType<Value Owner::*> {
  using type = Value;
  using owner = Owner;
};

// The field's place in the context, of its own type; const where the
// context is.
template <typename Member, typename Context>
auto &field_in(Member member, Context &context) {
  // The machine is an object inside the context, so its fields take one step more. The choice must
  // be made at compile time: a pointer into Machine cannot be applied to the context itself, and
  // an ordinary if would have to compile both branches.
  if constexpr (std::is_same_v<typename MemberType<Member>::owner, Machine>)
    return context.machine.*member;
  else
    return context.*member;
}

} // namespace

FieldKind kind_of(const ContextField &field) {
  // The member's type alone decides, so no context is needed. What is neither a text nor a flag is
  // a count, the optional processor number included.
  return std::visit(
      [](auto member) {
        using Value = typename MemberType<decltype(member)>::type;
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
  // The lambda states its return type because its branches return different types, which each
  // convert to a FieldValue.
  return std::visit(
      [&context](auto member) -> FieldValue {
        const auto &value = field_in(member, context);
        using Value = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, std::string>) {
          if (value.empty())
            return {};
          return value;
        } else if constexpr (std::is_same_v<Value, std::optional<unsigned>>) {
          // Here the optional itself tells whether the value is known, so processor 0 is returned
          // as a real number, unlike the 0 of a plain unsigned below.
          if (!value)
            return {};
          return std::uint64_t{*value};
        } else if constexpr (std::is_same_v<Value, unsigned>) {
          if (value == 0)
            return {};
          return std::uint64_t{value};
        } else if constexpr (std::is_same_v<Value, bool>) {
          return value;
        } else {
          // What is left is std::size_t, where 0 is a known count and is returned as such.
          return std::uint64_t{value};
        }
      },
      field.member);
}

void set_field(const ContextField &field, SeriesContext &context,
               const FieldValue &value) {
  // A value of another kind, or an unknown one, changes nothing: get_if gives null and the target
  // keeps what it held. Setting a field from an unknown value therefore does not clear it.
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
            // A number that does not fit is dropped rather than lowered to the limit, which would
            // name a different processor. The target then stays as it was, so it is unknown only
            // if it was empty before.
            if (*count <= UINT32_MAX)
              target = static_cast<unsigned>(*count);
          } else if constexpr (std::is_same_v<Value, unsigned>) {
            // The limit is applied before the cast: 4294967296 is stored as 4294967295, where the
            // cast alone would wrap it to 0, which value_of takes for unknown.
            target = static_cast<unsigned>(
                std::min<std::uint64_t>(*count, UINT32_MAX));
          } else {
            target = static_cast<Value>(*count);
          }
        }
      },
      field.member);
}

nlohmann::ordered_json json_of(const FieldValue &value) {
  return std::visit(
      [](const auto &known) -> nlohmann::ordered_json {
        // The unknown value becomes an explicit null, while the others keep their JSON types: a
        // flag is true or false here, not the yes or no of value_text.
        if constexpr (std::is_same_v<std::decay_t<decltype(known)>,
                                     std::monostate>)
          return nullptr;
        else
          return known;
      },
      value);
}

std::string value_text(const FieldValue &value) {
  if (const auto *text = std::get_if<std::string>(&value))
    return *text;
  if (const auto *count = std::get_if<std::uint64_t>(&value))
    return std::to_string(*count);
  if (const auto *flag = std::get_if<bool>(&value))
    return *flag ? "yes" : "no";
  return "";
}

} // namespace complex32dynamic_stats
