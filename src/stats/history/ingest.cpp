#include "history/ingest.hpp"

#include "read/context_fields.hpp"
#include "read/series.hpp"
#include "read/sha256.hpp"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <tuple>
#include <variant>

namespace complex32dynamic_stats {

namespace fs = std::filesystem;

// The tables hold a column for each field and each test (schema.cpp): a
// new one is a new step of the schema, and a column more here.
static_assert(context_field_count == 17);
static_assert(test_count == 3);

namespace {

// The provenance first, then the context in the order of context_fields.
constexpr const char *insert_series = R"sql(
INSERT INTO series (file_sha256, added_from, added_at, machine, dated,
  tool_version, date, program_path, program_sha256, cpu, logical_processors,
  os, os_version, c_library, c_library_version, cpu_governor, host_name,
  machine_name, runs_requested, warmup, pinned_cpu, interrupted)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15,
  ?16, ?17, ?18, ?19, ?20, ?21, ?22)
)sql";
constexpr int first_context_parameter = 6;

// The tests in the order of test_names, seconds then rate.
constexpr const char *insert_run = R"sql(
INSERT INTO runs (series_id, run, integer_seconds, integer_rate,
  float_seconds, float_rate, dna_seconds, dna_rate)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)
)sql";

// Unknown is NULL. A count is kept bit for bit in SQLite's signed 64 bits,
// so that the largest a series file may give comes back as it was.
void bind_field(Statement &statement, int parameter, const FieldValue &value) {
  if (const auto *text = std::get_if<std::string>(&value))
    statement.bind_text(parameter, *text);
  else if (const auto *count = std::get_if<std::uint64_t>(&value))
    statement.bind_integer(parameter, static_cast<std::int64_t>(*count));
  else if (const auto *flag = std::get_if<bool>(&value))
    statement.bind_integer(parameter, *flag ? 1 : 0);
  else
    statement.bind_null(parameter);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

} // namespace

bool is_utc_date(const std::string &text) {
  // 2026-12-15T10:20:00Z: digits but at the separators' places.
  constexpr std::string_view form = "0000-00-00T00:00:00Z";
  if (text.size() != form.size())
    return false;
  for (std::size_t k = 0; k < form.size(); ++k)
    if (form[k] == '0' ? !is_digit(text[k]) : text[k] != form[k])
      return false;
  return true;
}

std::string history_machine(const Series &series,
                            const std::string &added_from) {
  if (series.context) {
    const Machine &machine = series.context->machine;
    if (!machine.name.empty())
      return machine.name;
    if (!machine.host_name.empty())
      return machine.host_name;
  }
  return fs::path(added_from).stem().string();
}

std::string history_date(const Series &series, const std::string &added_at) {
  if (series.context && is_utc_date(series.context->date))
    return series.context->date;
  return added_at;
}

Added add_series(const History &history, const Series &series,
                 const Provenance &provenance) {
  const Connection &connection = history.connection();
  // Looked for within the transaction, which holds the write lock: of two
  // processes adding the same file at once, the second finds the first's.
  Transaction transaction(connection, Transaction::Kind::write);
  Statement find(connection, "SELECT 1 FROM series WHERE file_sha256 = ?1");
  find.bind_text(1, provenance.file_sha256);
  if (find.step())
    return Added::already_there;

  Statement add(connection, insert_series);
  add.bind_text(1, provenance.file_sha256);
  add.bind_text(2, provenance.added_from);
  add.bind_text(3, provenance.added_at);
  add.bind_text(4, history_machine(series, provenance.added_from));
  add.bind_text(5, history_date(series, provenance.added_at));
  const SeriesContext context = series.context.value_or(SeriesContext{});
  for (std::size_t k = 0; k < context_fields.size(); ++k)
    bind_field(add, first_context_parameter + static_cast<int>(k),
               value_of(context_fields[k], context));
  add.step();
  const std::int64_t id = connection.last_row_id();

  Statement run(connection, insert_run);
  run.bind_integer(1, id);
  for (std::size_t k = 0; k < series.runs.size(); ++k) {
    run.bind_integer(2, static_cast<std::int64_t>(k));
    for (std::size_t test = 0; test < test_count; ++test) {
      const int parameter = 3 + 2 * static_cast<int>(test);
      run.bind_real(parameter, series.runs[k][test].seconds);
      run.bind_real(parameter + 1, series.runs[k][test].rate);
    }
    run.step();
    run.reset();
  }
  transaction.commit();
  return Added::added;
}

Added add_series_file(const History &history, const std::string &path,
                      const std::string &added_at) {
  // The digest is of the very bytes parsed, whatever the file holds a
  // moment later.
  const std::string bytes = read_series_file_bytes(path);
  const Series series = parse_series_file(bytes, path);
  return add_series(history, series, {path, added_at, sha256_hex(bytes)});
}

} // namespace complex32dynamic_stats
