// Series added to a history and read back: each file once, by its bytes;
// whole or not at all; in date order by machine; dropped by date.

#include "errors/input_error.hpp"
#include "history/history.hpp"
#include "history/ingest.hpp"
#include "history/read_back.hpp"
#include "history/retention.hpp"
#include "history_fixture.hpp"
#include "read/series.hpp"
#include "read/series_writer.hpp"
#include "read/sha256.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace history_test {

using namespace complex32dynamic_stats;

namespace fs = std::filesystem;

namespace {

constexpr const char *added_at = "2027-01-03T12:00:00Z";

std::int64_t series_rows(const std::string &history) {
  return query_integer(history, "SELECT count(*) FROM series");
}

std::int64_t run_rows(const std::string &history) {
  return query_integer(history, "SELECT count(*) FROM runs");
}

TEST_F(HistoryTest, ReadsBackEverySeriesAsItsFileGaveIt) {
  // Every field known and unlike its default, a text with a NUL and one
  // beyond ASCII, the largest count a series file may give; and a series
  // that knows nothing but its name and date, whose unknowns must stay
  // unknown rather than come back as 0 or "".
  Series full = made_series("lab-7", "2026-12-15T10:20:00Z", 3);
  constexpr char cpu[] = "Some\0CPU \u00e9";
  full.context->machine.cpu = std::string(cpu, sizeof cpu - 1);
  full.context->runs_requested = std::numeric_limits<std::uint64_t>::max();
  full.context->interrupted = true;
  // The shortest a test can take, and the rate it gives.
  full.runs[1][2] = {1e-9, 32768000};
  Series sparse;
  sparse.context.emplace().machine.name = "lab-7";
  sparse.context->date = "2026-12-16T10:20:00Z";
  sparse.runs = full.runs;
  const std::string full_path = write_series("full.json", full);
  const std::string sparse_path = write_series("sparse.json", sparse);
  const std::string history = path_of("history.sqlite");
  {
    const History opened(history, Missing::create);
    EXPECT_EQ(add_series_file(opened, full_path, added_at), Added::added);
    EXPECT_EQ(add_series_file(opened, sparse_path, added_at), Added::added);
  }
  const History opened(history, Missing::refuse);
  const std::vector<StoredSeries> found = machine_series(opened, "lab-7");
  ASSERT_EQ(found.size(), 2u);
  for (const auto &[stored, path] :
       {std::pair{found[0], full_path}, std::pair{found[1], sparse_path}}) {
    SCOPED_TRACE(path);
    // As the reader gives it from the file, name and all.
    expect_same_series(read_series_file(path), stored.series);
    EXPECT_EQ(stored.provenance.added_from, path);
    EXPECT_EQ(stored.provenance.added_at, added_at);
    EXPECT_EQ(stored.provenance.file_sha256,
              sha256_hex(read_series_file_bytes(path)));
  }
}

TEST_F(HistoryTest, KeepsEachFileOnceAndAChangedFileAsAnother) {
  const std::string history = path_of("history.sqlite");
  const Series series = made_series("lab-1", "2026-12-15T10:20:00Z", 5);
  const std::string first = write_series("a/lab-1.json", series);
  // The same bytes under another name are the same series.
  const std::string copy = write_series("b/lab-1.json", series);
  const History opened(history, Missing::create);
  EXPECT_EQ(add_series_file(opened, first, added_at), Added::added);
  EXPECT_EQ(add_series_file(opened, first, added_at), Added::already_there);
  EXPECT_EQ(add_series_file(opened, copy, added_at), Added::already_there);
  EXPECT_EQ(series_rows(history), 1);
  EXPECT_EQ(run_rows(history), 5);

  // One byte more, as an editor's line end, is another file; so is a new
  // series of the same machine at the same path.
  write("a/lab-1.json", series_file_text(series) + "\n");
  EXPECT_EQ(add_series_file(opened, first, added_at), Added::added);
  write_series("a/lab-1.json",
               made_series("lab-1", "2026-12-16T10:20:00Z", 5, 0.002));
  EXPECT_EQ(add_series_file(opened, first, added_at), Added::added);
  EXPECT_EQ(series_rows(history), 3);
  EXPECT_EQ(machine_series(opened, "lab-1").size(), 3u);
}

TEST_F(HistoryTest, StoresNothingOfASeriesItRefuses) {
  const std::string history = path_of("history.sqlite");
  const History opened(history, Missing::create);
  // The reader's refusals stand: its message, and nothing stored.
  std::string broken = series_file_text(made_series("lab-1", "", 30));
  broken.insert(broken.rfind("\"rate\": ") + 8, "-");
  write("broken.json", broken);
  write("empty.json", "");
  struct Case {
    const char *file;
    const char *message;
  };
  for (const Case &refused :
       {Case{"broken.json", "is not a positive number"},
        Case{"empty.json", "not a series file: it is empty"},
        Case{"missing.json", "cannot be read"}}) {
    SCOPED_TRACE(refused.file);
    try {
      add_series_file(opened, path_of(refused.file), added_at);
      ADD_FAILURE() << "added";
    } catch (const InputError &error) {
      EXPECT_NE(std::string(error.what()).find(refused.message),
                std::string::npos)
          << error.what();
    }
  }
  // A failure part way through the runs, after the series' row went in:
  // SQLite keeps NaN as NULL, which a run's figure may not be.
  Series half = made_series("lab-1", "", 30);
  half.runs[29][1].rate = std::nan("");
  EXPECT_THROW(
      add_series(opened, half, {"half.json", added_at, std::string(64, 'b')}),
      HistoryError);
  EXPECT_EQ(series_rows(history), 0);
  EXPECT_EQ(run_rows(history), 0);
}

TEST_F(HistoryTest, AReaderNeitherHoldsUpAnAddNorSeesOneHalfDone) {
  const std::string history = path_of("history.sqlite");
  const History writer(history, Missing::create);
  add_series_file(writer, write_series("a.json", made_series("lab-1", "", 3)),
                  added_at);
  // A report's reading, held open across another process's add: the add
  // goes ahead, and the reading goes on seeing the file as it began.
  const History reader(history, Missing::refuse);
  auto series_count = [&reader] {
    return single_integer(reader.connection(), "SELECT count(*) FROM series");
  };
  {
    const Transaction reading(reader.connection(), Transaction::Kind::read);
    EXPECT_EQ(series_count(), 1);
    EXPECT_EQ(add_series_file(
                  writer,
                  write_series("b.json", made_series("lab-1", "", 3, 0.002)),
                  added_at),
              Added::added);
    EXPECT_EQ(series_count(), 1);
  }
  EXPECT_EQ(series_count(), 2);
}

TEST_F(HistoryTest, ListsMachinesAndEachOnesSeriesOldestFirst) {
  const std::string history = path_of("history.sqlite");
  const History opened(history, Missing::create);
  // Added out of order; a series without a date as run writes them is
  // dated by its adding, and one without a name takes its file's.
  Series nameless = made_series("", "", 2);
  nameless.context->machine.host_name = "";
  Series undated = made_series("lab-2", "yesterday", 2);
  const std::string adding = "2026-12-20T00:00:00Z";
  const struct {
    const char *file;
    Series series;
  } added[] = {{"late.json", made_series("lab-2", "2026-12-30T00:00:00Z", 2)},
               {"other.json", made_series("lab-1", "2026-12-01T00:00:00Z", 2)},
               {"early.json", made_series("lab-2", "2026-12-10T00:00:00Z", 2)},
               {"undated.json", undated},
               {"lab-0.json", nameless}};
  for (const auto &[file, series] : added)
    add_series_file(opened, write_series(file, series), adding);

  EXPECT_EQ(history_machines(opened),
            (std::vector<std::string>{"lab-0", "lab-1", "lab-2"}));
  std::vector<std::string> order;
  for (const StoredSeries &stored : machine_series(opened, "lab-2"))
    order.push_back(fs::path(stored.series.name).filename().string());
  EXPECT_EQ(order, (std::vector<std::string>{"early.json", "undated.json",
                                             "late.json"}));
  EXPECT_TRUE(machine_series(opened, "lab-9").empty());
}

TEST_F(HistoryTest, DropsTheSeriesDatedBeforeADay) {
  const std::string history = path_of("history.sqlite");
  const History opened(history, Missing::create);
  for (const char *date :
       {"2026-11-30T23:59:59Z", "2026-12-01T00:00:00Z", "2026-12-15T10:20:00Z"})
    add_series_file(opened,
                    write_series(std::string(date, 10) + ".json",
                                 made_series("lab-1", date, 4)),
                    added_at);
  // A day keeps that day's series; a date keeps its own second's.
  EXPECT_EQ(drop_series_before(opened, "2026-12-01"), 1u);
  EXPECT_EQ(drop_series_before(opened, "2026-12-01"), 0u);
  EXPECT_EQ(drop_series_before(opened, "2026-12-15T10:20:00Z"), 1u);
  EXPECT_EQ(series_rows(history), 1);
  EXPECT_EQ(run_rows(history), 4);
  EXPECT_EQ(machine_series(opened, "lab-1").front().series.context->date,
            "2026-12-15T10:20:00Z");
  // Compared as texts, these would drop what they should not.
  for (const char *date :
       {"12/01/2026", "2026-12-1", "", "2027", "2026-12-15 10:20:00"})
    EXPECT_THROW(drop_series_before(opened, date), InputError) << date;
  EXPECT_EQ(series_rows(history), 1);
}

} // namespace

} // namespace history_test
