#pragma once

// A connection to a SQLite file and its prepared statements, each closed
// with its owner. Every value from outside is bound as a parameter: no
// statement is ever built from text.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace complex32dynamic_stats {

// The history could not be read or written as asked: the disk is full,
// another process held it longer than the wait allows, the system failed.
// A file that is not a history, or a broken one, is an InputError instead.
class HistoryError : public std::runtime_error {
public:
  HistoryError(const std::string &file, const std::string &what)
      : std::runtime_error(file + ": " + what) {}
};

class Connection {
public:
  // Opens the existing file at the path for reading and writing; NAME is
  // the file as the user gave it, for the messages.
  Connection(const std::string &path, std::string name);
  ~Connection();
  Connection(const Connection &) = delete;
  Connection &operator=(const Connection &) = delete;

  sqlite3 *get() const { return database_; }
  const std::string &name() const { return name_; }

  // Runs statements that take no parameters, such as a step of the schema.
  void execute(const char *sql) const;

  // The id of the row that this connection inserted last.
  std::int64_t last_row_id() const;
  // The rows that its last statement inserted, changed or deleted.
  std::size_t changes() const;

  // Throws for SQLite's last failure on this connection, DOING being what
  // the tool was at: a file SQLite finds broken or not a database at all
  // is an InputError, anything else a HistoryError.
  [[noreturn]] void fail(int code, const std::string &doing) const;

private:
  sqlite3 *database_ = nullptr;
  std::string name_;
};

// A prepared statement, stepped row by row; its parameters and columns
// count from 1 and 0 as SQLite's do.
class Statement {
public:
  Statement(const Connection &connection, const char *sql);
  ~Statement();
  Statement(const Statement &) = delete;
  Statement &operator=(const Statement &) = delete;

  void bind_text(int parameter, std::string_view text);
  void bind_integer(int parameter, std::int64_t value);
  void bind_real(int parameter, double value);
  void bind_null(int parameter);

  // True while there is a row to read; false once the statement is done.
  bool step();
  // Makes the statement ready to run again, its parameters kept.
  void reset();

  // Whether the column of the row is NULL, or of SQLite's kinds: a file
  // whose tables were not made by this tool may hold any kind anywhere.
  bool is_null(int column) const;
  bool is_text(int column) const;
  bool is_integer(int column) const;
  bool is_real(int column) const;
  std::string text(int column) const;
  std::int64_t integer(int column) const;
  double real(int column) const;

private:
  const Connection &connection_;
  sqlite3_stmt *statement_ = nullptr;
};

// A transaction, rolled back unless committed: a failure or an exception
// part way leaves the file as it was before it began. A writer's begins
// with the file's write lock (BEGIN IMMEDIATE), so that two writers wait
// for each other instead of one failing when its reading turns to
// writing.
class Transaction {
public:
  enum class Kind { read, write };
  Transaction(const Connection &connection, Kind kind);
  ~Transaction();
  Transaction(const Transaction &) = delete;
  Transaction &operator=(const Transaction &) = delete;
  void commit();

private:
  const Connection &connection_;
  bool open_ = true;
};

// The result of a statement that gives one text, such as a pragma's.
std::string single_text(const Connection &connection, const char *sql);
std::int64_t single_integer(const Connection &connection, const char *sql);

} // namespace complex32dynamic_stats
