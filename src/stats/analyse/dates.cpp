/*
 * Converts between seconds since 1970 and the fixed 20-character UTC form by integer arithmetic
 * alone. Both ways pass through a count of days, worked out in years that begin on 1 March and in
 * cycles of 400 years, which have 146097 days each. Reading checks the layout, then the digits,
 * then the ranges before any date arithmetic; writing first clamps the seconds, so that the year
 * fits its four digits.
 */
#include "analyse/dates.hpp"

#include <cstddef>
#include <string>

namespace complex32dynamic_stats {

namespace {

// The number of the digits at [start, start + count), or nothing.
std::optional<std::int64_t> digits_at(const std::string &text,
                                      std::size_t start, std::size_t count) {
  std::int64_t number = 0;
  for (std::size_t k = start; k < start + count; ++k) {
    if (text[k] < '0' || text[k] > '9')
      return std::nullopt;
    number = number * 10 + (text[k] - '0');
  }
  return number;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t days_from_civil(std::int64_t year, std::int64_t month,
                             std::int64_t day) {
  // January and February count as the last months of the year before, so that a leap day ends its
  // year and shifts no later month.
  year -= month <= 2 ? 1 : 0;
  // Division truncates towards zero, so a negative year is moved down first: -1 gives (-1 - 399) /
  // 400 = -1, not 0.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t of_era = year - era * 400;
  // With March as month 0, the days before a month are (153 * month + 2) / 5: 31 for April, 61 for
  // May.
  const std::int64_t of_year =
      (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t of_cycle =
      of_era * 365 + of_era / 4 - of_era / 100 + of_year;
  return era * 146097 + of_cycle - 719468;
}

// The year, month and day of a count of days from 1970-01-01, the inverse
// of days_from_civil.
struct CivilDate {
  std::int64_t year;
  std::int64_t month;
  std::int64_t day;
};

CivilDate civil_from_days(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t of_era = days - era * 146097;
  // Taking out the leap days leaves 365 days a year. The last day of a cycle gives 146096 - 100 +
  // 4 - 1 = 145999, still year 399; without the last term it would be 400.
  const std::int64_t year_of_era =
      (of_era - of_era / 1460 + of_era / 36524 - of_era / 146096) / 365;
  const std::int64_t of_year =
      of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t shifted_month = (5 * of_year + 2) / 153;
  const std::int64_t day = of_year - (153 * shifted_month + 2) / 5 + 1;
  const std::int64_t month =
      shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
  return {year_of_era + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// The number with at least width digits, zeros before it.
std::string digits_text(std::int64_t number, std::size_t width) {
  std::string text = std::to_string(number);
  return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
}

} // namespace

std::string utc_date_text(std::int64_t seconds) {
  const std::int64_t earliest = days_from_civil(0, 1, 1) * 86400;
  const std::int64_t latest = days_from_civil(9999, 12, 31) * 86400 + 86399;
  seconds = seconds < earliest ? earliest : seconds > latest ? latest : seconds;
  // Rounds down before 1970 too: second -1 is day -1 and second 86399 of it, 1969-12-31T23:59:59Z.
  const std::int64_t days = (seconds >= 0 ? seconds : seconds - 86399) / 86400;
  const std::int64_t of_day = seconds - days * 86400;
  const CivilDate date = civil_from_days(days);
  return digits_text(date.year, 4) + "-" + digits_text(date.month, 2) + "-" +
         digits_text(date.day, 2) + "T" + digits_text(of_day / 3600, 2) + ":" +
         digits_text(of_day / 60 % 60, 2) + ":" + digits_text(of_day % 60, 2) +
         "Z";
}

std::optional<std::int64_t> utc_seconds(const std::string &date) {
  // 2026-12-15T10:20:00Z
  if (date.size() != 20 || date[4] != '-' || date[7] != '-' ||
      date[10] != 'T' || date[13] != ':' || date[16] != ':' || date[19] != 'Z')
    return std::nullopt;
  const auto year = digits_at(date, 0, 4);
  const auto month = digits_at(date, 5, 2);
  const auto day = digits_at(date, 8, 2);
  const auto hour = digits_at(date, 11, 2);
  const auto minute = digits_at(date, 14, 2);
  const auto second = digits_at(date, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second)
    return std::nullopt;
  // Second 60 admits a leap second, which counts as the first second of the next minute.
  if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 ||
      *minute > 59 || *second > 60)
    return std::nullopt;
  return days_from_civil(*year, *month, *day) * 86400 + *hour * 3600 +
         *minute * 60 + *second;
}

} // namespace complex32dynamic_stats
