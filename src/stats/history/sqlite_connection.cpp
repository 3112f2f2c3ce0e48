/*
 * Wraps SQLite's C interface in owners of a connection, a statement and a transaction, and turns
 * its result codes into exceptions. Connection::fail tells a bad file (InputError) from work that
 * could not be done (HistoryError). The connection must outlive the statements and transactions
 * made on it, and a statement that has been stepped must be reset before it is bound again.
 */
#include "history/sqlite_connection.hpp"

#include "errors/input_error.hpp"

#include <sqlite3.h>

#include <utility>

namespace complex32dynamic_stats {

Connection::Connection(const std::string &path, std::string name)
    : name_(std::move(name)) {
  // Never created here: the file was checked, and made if it was missing,
  // under the shared folders' rules (history_file.hpp). Extended codes
  // tell a busy file from a broken one.
  const int code = sqlite3_open_v2(path.c_str(), &database_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX |
                                       SQLITE_OPEN_EXRESCODE,
                                   nullptr);
  if (code != SQLITE_OK) {
    // SQLite gives a handle even when opening fails, unless it has no memory for one, and the
    // message belongs to that handle, so it is copied before the close. The destructor does not
    // run after a throw from here, hence the close.
    const std::string reason =
        database_ != nullptr ? sqlite3_errmsg(database_) : sqlite3_errstr(code);
    sqlite3_close(database_);
    database_ = nullptr;
    throw HistoryError(name_, "cannot be opened: " + reason);
  }
}

Connection::~Connection() {
  // Every statement is finalised by its owner first, so the connection
  // closes at once.
  sqlite3_close(database_);
}

// Runs each statement of the text in turn, as a schema step needs, and drops any rows. It stops at
// the first failure, and only a surrounding transaction can undo the statements before it.
void Connection::execute(const char *sql) const {
  const int code = sqlite3_exec(database_, sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK)
    fail(code, "cannot be written");
}

std::int64_t Connection::last_row_id() const {
  return sqlite3_last_insert_rowid(database_);
}

// Counts the rows of the latest INSERT, UPDATE or DELETE alone, without those a cascade removed:
// drop_series_before deletes from series last, and so gets the number of series, not of runs.
std::size_t Connection::changes() const {
  return static_cast<std::size_t>(sqlite3_changes64(database_));
}

void Connection::fail(int code, const std::string &doing) const {
  const std::string reason = sqlite3_errmsg(database_);
  // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5,
  // SQLITE_BUSY.
  switch (code & 0xff) {
  case SQLITE_NOTADB:
    throw InputError(name_, "not a history file: not a SQLite database");
  case SQLITE_CORRUPT:
    throw InputError(name_, "a broken history file: " + reason);
  case SQLITE_TOOBIG:
    throw InputError(name_, "a broken history file: it holds a value "
                            "larger than any series has");
  case SQLITE_BUSY:
    throw HistoryError(name_, doing + ": another process kept it busy "
                                      "longer than the tool waits");
  default:
    throw HistoryError(name_, doing + ": " + reason);
  }
}

Statement::Statement(const Connection &connection, const char *sql)
    : connection_(connection) {
  const int code =
      sqlite3_prepare_v2(connection.get(), sql, -1, &statement_, nullptr);
  if (code != SQLITE_OK)
    connection.fail(code, "cannot be read");
}

Statement::~Statement() { sqlite3_finalize(statement_); }

void Statement::bind_text(int parameter, std::string_view text) {
  // SQLITE_TRANSIENT: SQLite copies the bytes, which need not outlive
  // the call; the length is given, so a text holding a NUL is kept whole.
  const int code =
      sqlite3_bind_text64(statement_, parameter, text.data(), text.size(),
                          SQLITE_TRANSIENT, SQLITE_UTF8);
  if (code != SQLITE_OK)
    connection_.fail(code, "cannot be written");
}

void Statement::bind_integer(int parameter, std::int64_t value) {
  const int code = sqlite3_bind_int64(statement_, parameter, value);
  if (code != SQLITE_OK)
    connection_.fail(code, "cannot be written");
}

void Statement::bind_real(int parameter, double value) {
  const int code = sqlite3_bind_double(statement_, parameter, value);
  if (code != SQLITE_OK)
    connection_.fail(code, "cannot be written");
}

void Statement::bind_null(int parameter) {
  const int code = sqlite3_bind_null(statement_, parameter);
  if (code != SQLITE_OK)
    connection_.fail(code, "cannot be written");
}

// True while there is a row to read, false once the statement is done. An INSERT or DELETE without
// RETURNING does all its work in the first call.
bool Statement::step() {
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW)
    return true;
  if (code == SQLITE_DONE)
    return false;
  connection_.fail(code, sqlite3_stmt_readonly(statement_) != 0
                             ? "cannot be read"
                             : "cannot be written");
}

// The bindings stay: add_series binds the series' id once and then steps once for each run.
void Statement::reset() {
  // The failure of the last step, if any, was reported by it.
  sqlite3_reset(statement_);
}

// SQLite tells the kind of the value as stored only until a call such as text() converts it, so
// the kind is asked before the value.
bool Statement::is_null(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

bool Statement::is_text(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_TEXT;
}

bool Statement::is_integer(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_INTEGER;
}

bool Statement::is_real(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_FLOAT;
}

std::string Statement::text(int column) const {
  const auto *bytes = sqlite3_column_text(statement_, column);
  // Its length after the text itself, which it may have converted.
  const int size = sqlite3_column_bytes(statement_, column);
  if (bytes == nullptr)
    return "";
  return {reinterpret_cast<const char *>(bytes),
          static_cast<std::size_t>(size)};
}

// A value of another kind is converted, not refused: a text that does not start with a number
// gives 0.
std::int64_t Statement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

double Statement::real(int column) const {
  return sqlite3_column_double(statement_, column);
}

Transaction::Transaction(const Connection &connection, Kind kind)
    : connection_(connection) {
  // IMMEDIATE takes the write lock at once, so no other writer can change what is read before the
  // commit. A plain BEGIN takes none yet: its snapshot starts at the first read.
  connection.execute(kind == Kind::write ? "BEGIN IMMEDIATE" : "BEGIN");
}

// A destructor must not throw, so the result is ignored. After some errors SQLite has rolled back
// already, and this ROLLBACK merely fails.
Transaction::~Transaction() {
  if (open_)
    sqlite3_exec(connection_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
  connection_.execute("COMMIT");
  // Cleared only after success: a COMMIT that fails throws, and the destructor then rolls back.
  open_ = false;
}

std::string single_text(const Connection &connection, const char *sql) {
  Statement statement(connection, sql);
  if (!statement.step() || !statement.is_text(0))
    throw InputError(connection.name(), "a broken history file: no answer "
                                        "to " +
                                            std::string(sql));
  return statement.text(0);
}

// Takes the first column of the first row; no row, or a value that is not an integer, counts as a
// broken file.
std::int64_t single_integer(const Connection &connection, const char *sql) {
  Statement statement(connection, sql);
  if (!statement.step() || !statement.is_integer(0))
    throw InputError(connection.name(), "a broken history file: no answer "
                                        "to " +
                                            std::string(sql));
  return statement.integer(0);
}

} // namespace complex32dynamic_stats
