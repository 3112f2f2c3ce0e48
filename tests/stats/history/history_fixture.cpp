/*
 * Builds series with predictable figures, writes them as files under a scratch folder, and
 * compares series or looks into a SQLite file without going through the history's own code. The
 * folder is made before each test and removed after it, and every relative path is resolved
 * against it. Each SQL helper opens a connection of its own and closes it before it returns, so it
 * sees only what other connections have committed and holds no lock between calls.
 */
#include "history_fixture.hpp"

#include "read/context_fields.hpp"
#include "read/series_writer.hpp"
#include "support/series_builder.hpp"
#include "support/subprocess.hpp"

#include <sqlite3.h>

#include <fstream>
#include <stdexcept>

namespace history_test {

using namespace complex32dynamic_stats;

namespace fs = std::filesystem;

Series made_series(const std::string &machine, const std::string &date,
                   std::size_t runs, double first, double step) {
  std::vector<RunFigures> figures;
  // Run k takes first + step * k seconds: with the default 0.001 and 0.00001, run 2 takes 0.00102.
  for (std::size_t k = 0; k < runs; ++k)
    figures.push_back(
        test_support::run_taking(first + step * static_cast<double>(k)));
  Series series = test_support::recorded_series(std::move(figures));
  series.context->machine.name = machine;
  series.context->machine.host_name = machine + ".example.org";
  series.context->date = date;
  return series;
}

void expect_same_series(const Series &expected, const Series &found) {
  // EXPECT_EQ compares figures exactly, with no tolerance, so a NaN would differ even from itself.
  EXPECT_EQ(found.name, expected.name);
  ASSERT_EQ(found.context.has_value(), expected.context.has_value());
  if (expected.context) {
    for (const ContextField &field : context_fields)
      EXPECT_EQ(value_of(field, *found.context),
                value_of(field, *expected.context))
          << field.report_key;
  }
  // ASSERT leaves this function at once, which keeps the loops below from indexing past the
  // shorter series; the calling test still goes on.
  ASSERT_EQ(found.runs.size(), expected.runs.size());
  for (std::size_t k = 0; k < expected.runs.size(); ++k)
    for (std::size_t test = 0; test < test_count; ++test) {
      EXPECT_EQ(found.runs[k][test].seconds, expected.runs[k][test].seconds)
          << "run " << k << ", " << test_names[test];
      EXPECT_EQ(found.runs[k][test].rate, expected.runs[k][test].rate)
          << "run " << k << ", " << test_names[test];
    }
}

namespace {

// A connection of the test's own, closed with its owner.
class RawFile {
public:
  // Creates the file if it is missing, which lets a test build a database from nothing.
  explicit RawFile(const fs::path &file) {
    if (sqlite3_open_v2(file.c_str(), &database_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open " + file.string());
  }
  ~RawFile() { sqlite3_close(database_); }
  RawFile(const RawFile &) = delete;
  RawFile &operator=(const RawFile &) = delete;
  sqlite3 *get() const { return database_; }

private:
  sqlite3 *database_ = nullptr;
};

} // namespace

namespace {

// The first column of the first row, as SQLite gives it.
template <typename Value, typename Read>
Value query(const fs::path &file, const std::string &sql, Read read) {
  const RawFile raw(file);
  sqlite3_stmt *statement = nullptr;
  // Only the first statement in the text is compiled; anything after it is ignored.
  if (sqlite3_prepare_v2(raw.get(), sql.c_str(), -1, &statement, nullptr) !=
      SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(raw.get()));
  const bool row = sqlite3_step(statement) == SQLITE_ROW;
  // The value is taken before the finalize, which frees the text that SQLite's pointer leads to.
  const Value value = row ? read(statement) : Value{};
  sqlite3_finalize(statement);
  // Thrown only once the statement is finalized, since sqlite3_close refuses a connection that
  // still has one. A step that fails ends here too, not just an empty result.
  if (!row)
    throw std::runtime_error("no row for " + sql);
  return value;
}

} // namespace

std::int64_t query_integer(const fs::path &file, const std::string &sql) {
  return query<std::int64_t>(file, sql, [](sqlite3_stmt *statement) {
    return sqlite3_column_int64(statement, 0);
  });
}

std::string query_text(const fs::path &file, const std::string &sql) {
  return query<std::string>(file, sql, [](sqlite3_stmt *statement) {
    const auto *text = sqlite3_column_text(statement, 0);
    // A NULL column comes back as an empty string, and a text is cut at its first NUL.
    return text == nullptr ? std::string()
                           : std::string(reinterpret_cast<const char *>(text));
  });
}

void execute_sql(const fs::path &file, const std::string &sql) {
  const RawFile raw(file);
  char *message = nullptr;
  if (sqlite3_exec(raw.get(), sql.c_str(), nullptr, nullptr, &message) !=
      SQLITE_OK) {
    // Copied first, because the message is SQLite's memory and is freed on the next line.
    const std::string reason = message != nullptr ? message : "?";
    sqlite3_free(message);
    throw std::runtime_error(reason);
  }
}

void HistoryTest::SetUp() { root_ = test_support::create_scratch_directory(); }

void HistoryTest::TearDown() { fs::remove_all(root_); }

std::string HistoryTest::path_of(const std::string &relative_path) const {
  return (root_ / relative_path).string();
}

void HistoryTest::write(const std::string &relative_path,
                        const std::string &text) const {
  const fs::path path = root_ / relative_path;
  fs::create_directories(path.parent_path());
  // Replaces a file already there. Binary mode keeps the bytes as given, and the temporary stream
  // closes at the end of the statement, so the file is complete when this returns.
  std::ofstream(path, std::ios::binary) << text;
}

std::string HistoryTest::write_series(const std::string &relative_path,
                                      const Series &series) const {
  write(relative_path, series_file_text(series));
  return path_of(relative_path);
}

} // namespace history_test
