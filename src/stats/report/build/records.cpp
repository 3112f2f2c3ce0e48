/*
 * Turns a series' context and the bootstrap's settings into records, so that reports which include
 * them give programs the same keys and types.
 */
#include "report/build/records.hpp"

#include "analyse/bootstrap.hpp"
#include "read/context_fields.hpp"

namespace complex32dynamic_stats {

namespace {

// Moves the value held from one variant to the other, so each type a FieldValue can hold must
// convert to Exact.
Exact exact_of(const FieldValue &value) {
  return std::visit([](const auto &known) -> Exact { return known; }, value);
}

} // namespace

Record context_record(const Series &series) {
  if (!series.context)
    return value_record({});
  std::vector<Field> fields;
  for (const ContextField &field : context_fields)
    fields.emplace_back(
        field.report_key,
        value_record(exact_of(value_of(field, *series.context))));
  return object_record(std::move(fields));
}

// The braces refuse narrowing: a constant that does not fit std::uint64_t fails to compile.
Record bootstrap_record() {
  return object_record(
      {{"seed", value_record(std::uint64_t{bootstrap_seed})},
       {"resamples", value_record(std::uint64_t{bootstrap_resamples})}});
}

} // namespace complex32dynamic_stats
