#include "history/schema.hpp"

#include "errors/input_error.hpp"

#include <string>

namespace complex32dynamic_stats {

// STRICT tables: SQLite refuses a value of another kind than its column's,
// as a series file's reader would.
const std::array<const char *, 1> schema_steps{{
    // Version 1. A series a row, kept once by the digest of its file's
    // bytes; its context a column a field, named as the JSON reports name
    // them and in the order of the series file (context_fields), NULL
    // where unknown, counts as SQLite's signed integers bit for bit; its
    // runs a row each, in their order.
    R"sql(
CREATE TABLE series (
  id INTEGER PRIMARY KEY,
  file_sha256 TEXT NOT NULL UNIQUE,
  added_from TEXT NOT NULL,
  added_at TEXT NOT NULL,
  machine TEXT NOT NULL,
  dated TEXT NOT NULL,
  tool_version TEXT,
  date TEXT,
  program_path TEXT,
  program_sha256 TEXT,
  cpu TEXT,
  logical_processors INTEGER,
  os TEXT,
  os_version TEXT,
  c_library TEXT,
  c_library_version TEXT,
  cpu_governor TEXT,
  host_name TEXT,
  machine_name TEXT,
  runs_requested INTEGER,
  warmup INTEGER,
  pinned_cpu INTEGER,
  interrupted INTEGER CHECK (interrupted IN (0, 1))
) STRICT;
CREATE INDEX series_by_machine ON series (machine, dated);
CREATE INDEX series_by_date ON series (dated);
CREATE TABLE runs (
  series_id INTEGER NOT NULL REFERENCES series (id) ON DELETE CASCADE,
  run INTEGER NOT NULL,
  integer_seconds REAL NOT NULL,
  integer_rate REAL NOT NULL,
  float_seconds REAL NOT NULL,
  float_rate REAL NOT NULL,
  dna_seconds REAL NOT NULL,
  dna_rate REAL NOT NULL,
  PRIMARY KEY (series_id, run)
) STRICT, WITHOUT ROWID;
PRAGMA application_id = 1664299624;
PRAGMA user_version = 1;
)sql",
}};

namespace {

// Whether the file holds no table, index or anything else yet.
bool is_empty(const Connection &connection) {
  return single_integer(connection, "SELECT count(*) FROM sqlite_schema") == 0;
}

} // namespace

void check_history_kind(const Connection &connection) {
  const std::int64_t version =
      single_integer(connection, "PRAGMA user_version");
  const std::int64_t application =
      single_integer(connection, "PRAGMA application_id");
  const std::string &name = connection.name();
  if (version == 0 && application == 0 && !is_empty(connection))
    throw InputError(name, "not a history file: a SQLite database of "
                           "another kind");
  if (application != 0 && application != history_application_id)
    throw InputError(name, "not a history file: a SQLite database of "
                           "another program");
  if (version < 0 || (version > 0 && application == 0))
    throw InputError(name, "not a history file: its version is not a "
                           "history's");
  if (version > history_version)
    throw InputError(name, "a history of version " + std::to_string(version) +
                               ", made by a later complex32dynamic-stats "
                               "(this one reads versions 1 to " +
                               std::to_string(history_version) + ")");
}

void bring_up_to_date(const Connection &connection) {
  // The version is read within the transaction, so that of two processes
  // that open a new file at once the second finds the first's tables.
  Transaction transaction(connection, Transaction::Kind::write);
  check_history_kind(connection);
  const std::int64_t version =
      single_integer(connection, "PRAGMA user_version");
  for (std::int64_t step = version; step < history_version; ++step)
    connection.execute(schema_steps[static_cast<std::size_t>(step)]);
  transaction.commit();
}

} // namespace complex32dynamic_stats
