#include "history/retention.hpp"

#include "errors/input_error.hpp"
#include "history/ingest.hpp"

#include <string_view>

namespace complex32dynamic_stats {

bool is_utc_day(const std::string &text) {
  // A day is the start of a date as run writes them.
  return text.size() == 10 && is_utc_date(text + std::string("T00:00:00Z"));
}

std::size_t drop_series_before(const History &history,
                               const std::string &date) {
  if (!is_utc_date(date) && !is_utc_day(date))
    throw InputError(date, "not a date as 2026-12-15 or "
                           "2026-12-15T10:20:00Z");
  // Dates of one form compare as their texts do, and a day is less than
  // every date of that day.
  const Connection &connection = history.connection();
  Transaction transaction(connection, Transaction::Kind::write);
  Statement runs(connection, "DELETE FROM runs WHERE series_id IN "
                             "(SELECT id FROM series WHERE dated < ?1)");
  runs.bind_text(1, date);
  runs.step();
  Statement series(connection, "DELETE FROM series WHERE dated < ?1");
  series.bind_text(1, date);
  series.step();
  const std::size_t dropped = connection.changes();
  transaction.commit();
  return dropped;
}

} // namespace complex32dynamic_stats
