#pragma once

// The dates series record, as 2026-12-15T10:20:00Z, in seconds, so that
// series measured far apart can be told.

#include <cstdint>
#include <optional>
#include <string>

namespace complex32dynamic_stats {

// Series measured further apart than this are named: a machine's load, its
// firmware or its neighbours may have changed between.
inline constexpr std::int64_t far_apart_seconds = std::int64_t{24} * 60 * 60;

// Seconds since 1970-01-01T00:00:00Z of a date written as run writes it;
// nothing for any other text.
std::optional<std::int64_t> utc_seconds(const std::string &date);

// The date of seconds since 1970-01-01T00:00:00Z as run writes one, for the
// years 0 to 9999; the earliest or the latest of them beyond.
std::string utc_date_text(std::int64_t seconds);

} // namespace complex32dynamic_stats
