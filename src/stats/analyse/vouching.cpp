#include "analyse/vouching.hpp"

#include "analyse/dates.hpp"

#include <optional>
#include <utility>

namespace complex32dynamic_stats {

namespace {

// Why the series, read whole from its node's own file, is not vouched
// for; nothing where it is.
std::optional<Distrust> distrust_of(const ResultsEntry &entry,
                                    const Vouching &rules, std::int64_t &date) {
  if (entry.modified < rules.since)
    return Distrust::modified_before_since;
  const SeriesContext &context = *entry.series->context;
  if (context.machine.name != entry.node)
    return Distrust::other_name;
  const std::optional<std::int64_t> seconds = utc_seconds(context.date);
  if (!seconds)
    return Distrust::no_date;
  if (*seconds < rules.since)
    return Distrust::dated_before_since;
  if (*seconds > rules.now + clock_allowance_seconds)
    return Distrust::dated_after_now;
  if (!rules.program_sha256.empty() &&
      context.program_sha256 != rules.program_sha256)
    return Distrust::other_program;
  date = *seconds;
  return std::nullopt;
}

// What the entry records that says why it was left out: a date, a name, a
// program's digest.
std::string recorded_detail(const ResultsEntry &entry, Distrust why) {
  const SeriesContext &context = *entry.series->context;
  switch (why) {
  case Distrust::modified_before_since:
    return utc_date_text(entry.modified);
  case Distrust::other_name:
    return context.machine.name;
  case Distrust::no_date:
  case Distrust::dated_before_since:
  case Distrust::dated_after_now:
    return context.date;
  case Distrust::other_program:
    return context.program_sha256;
  default:
    return "";
  }
}

} // namespace

VouchedResults vouch(std::vector<ResultsEntry> entries, const Vouching &rules) {
  VouchedResults vouched;
  for (ResultsEntry &entry : entries) {
    std::optional<Distrust> why = entry.distrust;
    std::string detail = std::move(entry.detail);
    std::int64_t date = 0;
    // A series file always records its context; read_cluster_results gives
    // a series only where nothing was found against it.
    if (!why && entry.series && entry.series->context) {
      why = distrust_of(entry, rules, date);
      if (why)
        detail = recorded_detail(entry, *why);
    } else if (!why) {
      why = Distrust::not_a_series;
    }
    if (why) {
      vouched.left_out.push_back({std::move(entry.path), std::move(entry.node),
                                  *why, std::move(detail)});
      continue;
    }
    vouched.series.push_back({std::move(entry.node), std::move(entry.path),
                              date, *std::move(entry.series)});
  }
  return vouched;
}

} // namespace complex32dynamic_stats
