// The history's file from the first version of its tables on, and the files
// it refuses to open: broken, of a later version, another program's.

#include "errors/input_error.hpp"
#include "history/history.hpp"
#include "history/ingest.hpp"
#include "history/read_back.hpp"
#include "history/schema.hpp"
#include "history_fixture.hpp"
#include "read/series_writer.hpp"
#include "support/subprocess.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace history_test {

using namespace complex32dynamic_stats;

namespace fs = std::filesystem;

namespace {

// The tables as version 1 made them, copied when it was released: a
// history of version 1 is made from this, not from the tool's code, so
// that the test still opens such a file once the tables have moved on.
constexpr const char *version_1 = R"sql(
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
)sql";

// A series of two runs as version 1 kept it, not pinned, its processor
// count unknown; and the series it is.
constexpr const char *version_1_series = R"sql(
INSERT INTO series VALUES (7,
  'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa',
  'results/lab-3.json', '2026-12-20T08:00:00Z', 'lab-3',
  '2026-12-19T21:00:00Z', '1.0.0', '2026-12-19T21:00:00Z',
  '/usr/bin/complex32dynamic',
  'bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb',
  'Some CPU @ 3.00GHz', NULL, 'Linux', '6.1.0', 'glibc', '2.36',
  'performance', 'lab-3.example.org', 'lab-3', 30, 1, NULL, 1);
INSERT INTO runs VALUES (7, 0, 0.5, 0.065536, 0.25, 0.131072, 2.0, 0.016384);
INSERT INTO runs VALUES (7, 1, 0.5, 0.065536, 0.125, 0.262144, 1.0, 0.032768);
)sql";

Series version_1_expected() {
  Series series;
  series.name = "results/lab-3.json";
  SeriesContext &context = series.context.emplace();
  context.machine = {.cpu = "Some CPU @ 3.00GHz",
                     .os = "Linux",
                     .os_version = "6.1.0",
                     .c_library = "glibc",
                     .c_library_version = "2.36",
                     .cpu_governor = "performance",
                     .host_name = "lab-3.example.org",
                     .name = "lab-3"};
  context.program_path = "/usr/bin/complex32dynamic";
  context.program_sha256 = std::string(64, 'b');
  context.tool_version = "1.0.0";
  context.date = "2026-12-19T21:00:00Z";
  context.runs_requested = 30;
  context.warmup = 1;
  context.interrupted = true;
  series.runs = {{{{0.5, 0.065536}, {0.25, 0.131072}, {2.0, 0.016384}}},
                 {{{0.5, 0.065536}, {0.125, 0.262144}, {1.0, 0.032768}}}};
  return series;
}

// What a file's tables are, as SQLite describes them.
std::string tables_of(const fs::path &file) {
  return query_text(file, "SELECT group_concat(type || ' ' || name || ' ' || "
                          "ifnull(sql, ''), '; ') FROM (SELECT * FROM "
                          "sqlite_schema ORDER BY name)") +
         " version " +
         std::to_string(query_integer(file, "PRAGMA user_version")) +
         " application " +
         std::to_string(query_integer(file, "PRAGMA application_id"));
}

std::string message_of_opening(const std::string &path) {
  try {
    const History opened(path, Missing::refuse);
  } catch (const InputError &error) {
    return error.what();
  }
  return "opened";
}

TEST_F(HistoryTest, OpensAHistoryOfTheFirstVersion) {
  const std::string history = path_of("history.sqlite");
  execute_sql(history, std::string(version_1) + version_1_series);
  const History opened(history, Missing::refuse);
  EXPECT_EQ(query_integer(history, "PRAGMA user_version"), history_version);
  EXPECT_EQ(history_machines(opened), std::vector<std::string>{"lab-3"});
  const std::vector<StoredSeries> found = machine_series(opened, "lab-3");
  ASSERT_EQ(found.size(), 1u);
  expect_same_series(version_1_expected(), found.front().series);
  EXPECT_EQ(found.front().provenance.added_at, "2026-12-20T08:00:00Z");
  EXPECT_EQ(found.front().provenance.file_sha256, std::string(64, 'a'));
}

TEST_F(HistoryTest, FirstStepMakesTheTablesVersion1Made) {
  // A released step never changes: files made by it are in users' hands.
  const std::string released = path_of("released.sqlite");
  const std::string current = path_of("current.sqlite");
  execute_sql(released, version_1);
  execute_sql(current, schema_steps.front());
  EXPECT_EQ(tables_of(current), tables_of(released));
  EXPECT_EQ(query_integer(current, "PRAGMA application_id"),
            history_application_id);
}

// A history of a few hundred series, closed, so that every page of it is
// in the file itself and none in a log beside it.
void filled_history(const std::string &history,
                    const std::string &series_file) {
  const History opened(history, Missing::create);
  for (int k = 0; k < 200; ++k) {
    std::ofstream(series_file, std::ios::binary | std::ios::trunc)
        << series_file_text(made_series("lab-" + std::to_string(k % 20),
                                        "2026-12-15T10:20:00Z", 30,
                                        0.001 + k * 1e-6));
    add_series_file(opened, series_file, "2027-01-03T12:00:00Z");
  }
}

void overwrite(const std::string &file, std::streamoff at,
               const std::string &bytes) {
  std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
  stream.seekp(at);
  stream << bytes;
}

TEST_F(HistoryTest, RefusesToOpenWhatIsNotAWholeHistory) {
  struct Case {
    const char *name;
    // Spoils a copy of a whole history, FILLED, or makes another file in
    // its place.
    void (*make)(const std::string &history, const std::string &filled);
    const char *message;
  };
  const Case cases[] = {
      {"text",
       [](const std::string &history, const std::string &) {
         std::ofstream(history) << "hello\n";
       },
       "not a history file: not a SQLite database"},
      {"other kind",
       [](const std::string &history, const std::string &) {
         execute_sql(history, "CREATE TABLE notes (text TEXT)");
       },
       "not a history file: a SQLite database of another kind"},
      {"other program",
       [](const std::string &history, const std::string &) {
         execute_sql(history, "CREATE TABLE notes (text TEXT); "
                              "PRAGMA application_id = 42");
       },
       "not a history file: a SQLite database of another program"},
      {"later version",
       [](const std::string &history, const std::string &filled) {
         fs::copy_file(filled, history);
         execute_sql(history, "PRAGMA user_version = 2");
       },
       "a history of version 2, made by a later complex32dynamic-stats"},
      {"header",
       [](const std::string &history, const std::string &filled) {
         fs::copy_file(filled, history);
         overwrite(history, 0, "SQLite format 2");
       },
       "not a history file: not a SQLite database"},
      {"page of runs",
       [](const std::string &history, const std::string &filled) {
         fs::copy_file(filled, history);
         // A page past the first ones (the tables' description and
         // roots), among the runs: its header first.
         overwrite(history, std::streamoff{40} * 4096,
                   std::string(300, '\xab'));
       },
       "a broken history file"},
      {"cut short",
       [](const std::string &history, const std::string &filled) {
         fs::copy_file(filled, history);
         fs::resize_file(history, fs::file_size(history) / 2);
       },
       "a broken history file"},
  };
  const std::string filled = path_of("filled.sqlite");
  filled_history(filled, path_of("series.json"));
  for (const Case &refused : cases) {
    SCOPED_TRACE(refused.name);
    const std::string history = path_of(std::string(refused.name) + ".sqlite");
    refused.make(history, filled);
    const std::string before = test_support::read_file(history);
    const std::string message = message_of_opening(history);
    EXPECT_NE(message.find(history + ": " + refused.message), std::string::npos)
        << message;
    // Refused before anything is written to it.
    EXPECT_EQ(test_support::read_file(history), before);
  }
}

} // namespace

} // namespace history_test
