#pragma once

// How long a history keeps its series.

#include "history/history.hpp"

#include <cstddef>
#include <string>

namespace complex32dynamic_stats {

// Drops every series dated (history_date) before the date, given as run
// writes dates (2026-12-15T10:20:00Z) or as the day alone (2026-12-15,
// which keeps that day's series), with its runs, in one transaction; gives
// how many. Any other text throws an InputError, rather than being
// compared with the dates as it stands. The pages freed hold the series
// added next: the file does not shrink.
std::size_t drop_series_before(const History &history, const std::string &date);

// Whether the text is a day as 2026-12-15.
bool is_utc_day(const std::string &text);

} // namespace complex32dynamic_stats
