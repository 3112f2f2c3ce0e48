#include "history/history.hpp"

#include "errors/input_error.hpp"
#include "history/schema.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace complex32dynamic_stats {

namespace {

// A file made elsewhere is outside input as a series file is: SQLite's
// defences against such a file, from its own advice (defensive mode, no
// functions of side effects called from its schema, no triggers or
// views, which the history has none of), and a bound on every value.
void defend(const Connection &connection) {
  sqlite3 *database = connection.get();
  const int settings[][2] = {{SQLITE_DBCONFIG_DEFENSIVE, 1},
                             {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
                             {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
                             {SQLITE_DBCONFIG_ENABLE_VIEW, 0}};
  for (const auto &[setting, value] : settings)
    if (const int code = sqlite3_db_config(database, setting, value, nullptr);
        code != SQLITE_OK)
      connection.fail(code, "cannot be opened");
  sqlite3_limit(database, SQLITE_LIMIT_LENGTH, longest_history_value);
  sqlite3_busy_timeout(database, history_wait_milliseconds);
}

// Every page of the file read and checked: the structure of its tables
// and indexes, every record's form, every constraint but UNIQUE. Every open
// pays for it, a report's and each add's, in proportion to the file's size;
// integrity_check also matches every index with its table, half as long
// again (bench/history_bench.cpp), for a fault that neither a kill nor a
// power cut makes under the write-ahead log, only a failing disk or an
// edit; an index's page that they spoil fails quick_check too.
void check_integrity(const Connection &connection) {
  Statement check(connection, "PRAGMA quick_check");
  if (!check.step() || !check.is_text(0))
    throw InputError(connection.name(),
                     "a broken history file: SQLite cannot check it");
  const std::string verdict = check.text(0);
  if (verdict != "ok")
    throw InputError(connection.name(),
                     "a broken history file: SQLite finds " + verdict);
}

// A new history is switched to the write-ahead log by the first process
// that opens it. SQLite does not wait for another process through the busy
// handler there, as it does elsewhere: processes that open a new history
// at once would fail, so the switch is tried again until the wait is over.
void keep_write_ahead_log(const Connection &connection) {
  if (single_text(connection, "PRAGMA journal_mode") == "wal")
    return;
  const auto given_up = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(history_wait_milliseconds);
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    std::string mode;
    const int code = sqlite3_exec(
        connection.get(), "PRAGMA journal_mode = WAL",
        [](void *mode_of, int, char **values, char **) {
          *static_cast<std::string *>(mode_of) =
              values[0] != nullptr ? values[0] : "";
          return 0;
        },
        &mode, nullptr);
    if ((code & 0xff) == SQLITE_BUSY &&
        std::chrono::steady_clock::now() < given_up) {
      std::this_thread::sleep_for(pause);
      pause = std::min(2 * pause, std::chrono::milliseconds(50));
      continue;
    }
    if (code != SQLITE_OK)
      connection.fail(code, "cannot be opened");
    if (mode != "wal")
      throw HistoryError(connection.name(),
                         "cannot keep SQLite's write-ahead log: is it on a "
                         "network file system?");
    return;
  }
}

} // namespace

History::History(const std::string &path, Missing missing)
    : checked_(check_history_file(path, missing)), connection_(path, path) {
  defend(connection_);
  connection_.execute("PRAGMA foreign_keys = ON");
  // The log is flushed at every commit: an ingest that is done survives
  // a power cut too, not only a kill.
  connection_.execute("PRAGMA synchronous = FULL");
  check_integrity(connection_);
  // The file SQLite opened, by the path it resolved, is the one checked:
  // nothing was put in its place between.
  const char *opened = sqlite3_db_filename(connection_.get(), "main");
  if (opened == nullptr || identity_of(opened) != checked_)
    throw InputError(path, "changed while it was opened");
  {
    // Its three reads of one state of the file: another process may be
    // making the tables of a new history meanwhile.
    Transaction reading(connection_, Transaction::Kind::read);
    check_history_kind(connection_);
    reading.commit();
  }
  keep_write_ahead_log(connection_);
  // The log and its index now exist, made by SQLite: under the same rules
  // as the history's own name.
  if (check_history_file(path, Missing::refuse) != checked_)
    throw InputError(path, "changed while it was opened");
  bring_up_to_date(connection_);
}

} // namespace complex32dynamic_stats
