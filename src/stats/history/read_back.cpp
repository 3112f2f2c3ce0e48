/*
 * Turns the rows of a history back into series, checking the kind of each value before using it.
 * machine_series walks one machine's rows of the series table and, for each, runs a second
 * statement for its rows of runs. The two together are written out as the text of a series file
 * and parsed again, so that a stored series meets the same checks as a file.
 */
#include "history/read_back.hpp"

#include "errors/input_error.hpp"
#include "read/context_fields.hpp"
#include "read/series.hpp"
#include "read/series_writer.hpp"

#include <algorithm>
#include <cstdint>

namespace complex32dynamic_stats {

namespace {

// The provenance, then the context in the order of context_fields.
constexpr const char *select_series = R"sql(
SELECT id, file_sha256, added_from, added_at,
  tool_version, date, program_path, program_sha256, cpu, logical_processors,
  os, os_version, c_library, c_library_version, cpu_governor, host_name,
  machine_name, runs_requested, warmup, pinned_cpu, interrupted
FROM series WHERE machine = ?1 ORDER BY dated, id
)sql";
// Columns count from 0: the id is 0 and the provenance 1 to 3, so the 17 context fields take 4 to
// 20. A column put before tool_version in select_series moves this number.
constexpr int first_context_column = 4;

// One more than a series may hold, so that a history that holds more is
// refused without reading them all.
constexpr const char *select_runs = R"sql(
SELECT run, integer_seconds, integer_rate, float_seconds, float_rate,
  dna_seconds, dna_rate
FROM runs WHERE series_id = ?1 ORDER BY run LIMIT ?2
)sql";

// Reads the rows of one history, naming what is wrong with them.
class RowReader {
public:
  explicit RowReader(const std::string &history) : history_(history) {}

  [[noreturn]] void fail(const std::string &what) const {
    throw InputError(history_, "a broken history file: " + what);
  }

  // The kind is asked first because SQLite would turn a number into text on request, and the wrong
  // kind would pass unseen.
  std::string text(const Statement &row, int column, const char *what) const {
    if (!row.is_text(column))
      fail(std::string(what) + " is not a text");
    return row.text(column);
  }

  // NULL gives an empty value, the unknown that bind_field stored. A value of the wrong kind
  // leaves the switch by a break and reaches the failure after it.
  FieldValue field(const Statement &row, int column,
                   const ContextField &field) const {
    if (row.is_null(column))
      return {};
    switch (kind_of(field)) {
    case FieldKind::text:
      if (row.is_text(column))
        return row.text(column);
      break;
    case FieldKind::count:
      // Undoes the cast made when the count was stored: -1 in the column comes back as
      // 18446744073709551615.
      if (row.is_integer(column))
        return static_cast<std::uint64_t>(row.integer(column));
      break;
    case FieldKind::flag:
      if (row.is_integer(column) &&
          (row.integer(column) == 0 || row.integer(column) == 1))
        return row.integer(column) == 1;
      break;
    }
    const FieldKind kind = kind_of(field);
    fail(std::string("a series' ") + field.report_key + " is not " +
         (kind == FieldKind::text    ? "a text"
          : kind == FieldKind::count ? "a count"
                                     : "0 or 1"));
  }

  // A whole number is accepted too, as real() converts it: 3 is read as 3.0.
  double figure(const Statement &row, int column) const {
    if (!row.is_real(column) && !row.is_integer(column))
      fail("a run's figure is not a number");
    return row.real(column);
  }

private:
  const std::string &history_;
};

bool is_digest(const std::string &text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::vector<RunFigures> read_runs(Statement &runs, const RowReader &reader,
                                  std::int64_t id) {
  // The caller passes the same statement for series after series, and SQLite refuses to bind a
  // statement that has been stepped and not reset.
  runs.reset();
  runs.bind_integer(1, id);
  runs.bind_integer(2, static_cast<std::int64_t>(most_runs) + 1);
  std::vector<RunFigures> figures;
  while (runs.step()) {
    // The number of runs read so far is the number the next must have: with rows 0, 1 and 3, the
    // third fails as 3 is not 2.
    if (!runs.is_integer(0) ||
        runs.integer(0) != static_cast<std::int64_t>(figures.size()))
      reader.fail("a series' runs are not numbered from 0 without a gap");
    RunFigures run;
    for (std::size_t test = 0; test < test_count; ++test) {
      // Column 0 is the run's number, then comes a pair for each test: test 2 has its seconds in
      // column 5 and its rate in 6.
      const int column = 1 + 2 * static_cast<int>(test);
      run[test] = {reader.figure(runs, column),
                   reader.figure(runs, column + 1)};
    }
    figures.push_back(run);
  }
  return figures;
}

} // namespace

std::vector<std::string> history_machines(const History &history) {
  const RowReader reader(history.name());
  Statement machines(history.connection(),
                     "SELECT DISTINCT machine FROM series ORDER BY machine");
  std::vector<std::string> names;
  while (machines.step())
    names.push_back(reader.text(machines, 0, "a machine's name"));
  return names;
}

std::vector<StoredSeries> machine_series(const History &history,
                                         const std::string &machine) {
  const Connection &connection = history.connection();
  const RowReader reader(history.name());
  // One snapshot of the file: a series added meanwhile is either wholly in
  // what is read or not at all.
  Transaction transaction(connection, Transaction::Kind::read);
  // Both statements are declared after the transaction, so an exception finalises them before the
  // rollback.
  Statement rows(connection, select_series);
  rows.bind_text(1, machine);
  Statement runs(connection, select_runs);
  std::vector<StoredSeries> found;
  while (rows.step()) {
    StoredSeries stored;
    Provenance &provenance = stored.provenance;
    provenance.file_sha256 = reader.text(rows, 1, "a series' file digest");
    provenance.added_from = reader.text(rows, 2, "a series' path");
    provenance.added_at = reader.text(rows, 3, "a series' time of adding");
    // The provenance is not part of the text parsed below, so its form is checked here.
    if (!is_digest(provenance.file_sha256) ||
        provenance.added_from.size() > longest_path_field ||
        !is_utc_date(provenance.added_at))
      reader.fail("a series' provenance is not one the tool records");
    SeriesContext &context = stored.series.context.emplace();
    for (std::size_t k = 0; k < context_fields.size(); ++k)
      set_field(context_fields[k], context,
                reader.field(rows, first_context_column + static_cast<int>(k),
                             context_fields[k]));
    if (!rows.is_integer(0))
      reader.fail("a series' id is not a number");
    stored.series.runs = read_runs(runs, reader, rows.integer(0));
    // The reader of series files has the last word on what a series may
    // hold.
    stored.series = parse_series_file(
        series_file_text(stored.series),
        history.name() + ": the series added from " + provenance.added_from);
    // The parse replaced the whole series, so a name set before it would be lost.
    stored.series.name = provenance.added_from;
    found.push_back(std::move(stored));
  }
  transaction.commit();
  return found;
}

} // namespace complex32dynamic_stats
