#pragma once

// The history's tables, in one place: the steps that made each version of
// them, applied in order to a file of any earlier version, so that a
// history kept for years opens with every later tool. A step, once
// released, never changes; a change of the tables is a new step.

#include "history/sqlite_connection.hpp"

#include <array>
#include <cstdint>

namespace complex32dynamic_stats {

// The file's PRAGMA application_id: "c32h", so that a history is told from
// another program's SQLite file.
inline constexpr std::int64_t history_application_id = 0x63333268;

// Step k brings a file of version k to version k + 1, the version of the
// tables it leaves in PRAGMA user_version: the first makes version 1 from
// an empty file.
extern const std::array<const char *, 1> schema_steps;

inline constexpr std::int64_t history_version = schema_steps.size();

// Throws an InputError naming the file for one of a later version, one of
// another program, or a SQLite file that is not a history; an empty file
// is a history of no version yet. It only reads, so that a file refused is
// left as it was; within a transaction, so that its reads are of one state
// of the file.
void check_history_kind(const Connection &connection);

// Brings the file's tables to history_version within one transaction, so
// that a kill part way leaves the version it had: an empty file gets every
// step, a file of this version none. Checks the file's kind again within
// it first, as another process may have made the file meanwhile.
void bring_up_to_date(const Connection &connection);

} // namespace complex32dynamic_stats
