/*
 * Words the analysis's findings for a document before its format is known: names from outside are
 * marked inside Prose, and a renderer picks their style when it writes them. Texts without such
 * names are plain strings. A series' warnings are worded one by one, or with their wide intervals
 * merged for a shorter list. The asterisk that median_interval_text sets is explained by
 * coverage_notes, which should get the same summaries, as both test the coverage against 0.95.
 */
#include "report/words.hpp"

#include "text/number_text.hpp"
#include "text/table_layout.hpp"

#include <algorithm>
#include <type_traits>

namespace complex32dynamic_stats {

namespace {

std::string percent(double fraction) {
  return fixed_text(100 * fraction, 1) + " %";
}

// What a series whose interval more runs would not narrow calls for.
std::string unstable_text() {
  return std::string("more than ") + std::to_string(most_runs_advised) +
         " runs would be needed to narrow it: the series is unstable; look "
         "for other load on the machine, a clock speed that changes (the "
         "governor, turbo, heat) or runs that fall into two groups, and "
         "measure again on an idle machine, pinned (--cpu)";
}

std::string wide_interval_text(const WideInterval &wide) {
  const std::string spans = "the " + std::string(test_names[wide.test]) +
                            " median's interval spans -" + percent(wide.below) +
                            " to +" + percent(wide.above);
  // Zero stands for "no advisable number of runs", so it must be caught before the count is put
  // into the advice.
  if (wide.runs_needed == 0)
    return spans + ", wider than 5 %; " + unstable_text();
  return spans + ", wider than 5 %; about " + std::to_string(wide.runs_needed) +
         " runs would narrow it (--runs " + std::to_string(wide.runs_needed) +
         ")";
}

// The tests whose intervals are too wide, in one text.
std::string wide_intervals_text(const std::vector<const WideInterval *> &wide) {
  std::vector<std::string> tests;
  double widest = 0;
  std::size_t runs_needed = 0;
  bool unstable = false;
  for (const WideInterval *one : wide) {
    tests.emplace_back(test_names[one->test]);
    widest = std::max({widest, one->below, one->above});
    runs_needed = std::max(runs_needed, one->runs_needed);
    // One test that more runs would not help makes the whole text the unstable one. The maximum
    // above cannot show this: needs of 0 and 60 give 60.
    unstable = unstable || one->runs_needed == 0;
  }
  const std::string reach = "the " + list_text(tests, "and") +
                            " medians' intervals reach further than 5 % (up "
                            "to " +
                            percent(widest) + ")";
  if (unstable)
    return reach + "; " + unstable_text();
  return reach + "; about " + std::to_string(runs_needed) +
         " runs would narrow them (--runs " + std::to_string(runs_needed) + ")";
}

} // namespace

const char *verdict_text(Verdict verdict) {
  switch (verdict) {
  case Verdict::faster:
    return "faster";
  case Verdict::slower:
    return "slower";
  case Verdict::too_far_apart:
    return "figures too far apart to compare";
  case Verdict::no_clear_difference:
    // Shares the return after the switch, which also ends the function for a value that no case
    // names.
    break;
  }
  return "no clear difference";
}

std::string count_text(std::size_t count, const std::string &one,
                       const std::string &many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Only the 12 characters are marked as a name; the dots are the report's own and stay outside the
// mark.
Prose short_sha256_text(const std::string &sha256) {
  return marked_name(sha256.substr(0, 12)) + "...";
}

std::string median_interval_text(const Summary &summary) {
  return interval_text(summary.median_interval.low,
                       summary.median_interval.high) +
         (summary.median_interval_coverage < 0.95 ? "*" : "");
}

std::vector<std::string>
coverage_notes(const std::vector<const Summary *> &summaries) {
  // One note per number of runs, not per summary: short summaries of 5, 3 and 5 runs give two
  // notes, for 3 and then 5. Summaries with enough coverage add none, so the list may be empty.
  std::vector<std::size_t> counts;
  for (const Summary *summary : summaries)
    if (summary->median_interval_coverage < 0.95 &&
        std::find(counts.begin(), counts.end(), summary->runs) == counts.end())
      counts.push_back(summary->runs);
  std::sort(counts.begin(), counts.end());
  std::vector<std::string> notes;
  for (std::size_t count : counts) {
    // The range of the runs misses the median only when all of them fall on one side of it, so n
    // independent runs hold it with 1 - 2 / 2^n: 93.75 % for 5 runs, 96.875 % for 6, the first to
    // pass 95 %.
    const Ranks ranks = median_interval_ranks(count);
    notes.push_back(
        "*: " + std::to_string(count) + (count == 1 ? " run is" : " runs are") +
        " too few for a 95 % interval of the median (6 are needed); the "
        "range of the runs is shown instead, which holds the median with " +
        significant_text(100 * ranks.coverage, 3) + " % confidence.");
  }
  return notes;
}

Prose warning_text(const Warning &warning) {
  // The return type is spelled out because some branches build a plain string and others Prose,
  // and the visitor must return one type for every kind.
  return std::visit(
      [](const auto &what) -> Prose {
        using Kind = std::decay_t<decltype(what)>;
        if constexpr (std::is_same_v<Kind, FewRuns>)
          return "only " + std::to_string(what.runs) +
                 " runs; with fewer than 10 the median's interval is little "
                 "use";
        if constexpr (std::is_same_v<Kind, WideInterval>)
          return wide_interval_text(what);
        if constexpr (std::is_same_v<Kind, VaryingClock>)
          return "the CPU frequency governor was \"" +
                 marked_name(what.governor) +
                 "\", not \"performance\": the clock speed may have changed "
                 "between runs";
        if constexpr (std::is_same_v<Kind, Interrupted>)
          return "interrupted after " + std::to_string(what.runs) + " of " +
                 std::to_string(what.runs_requested) + " runs";
      },
      warning);
}

std::vector<Prose> warning_texts(const SeriesReport &report) {
  std::vector<Prose> texts;
  for (const Warning &warning : report.warnings)
    texts.push_back(warning_text(warning));
  return texts;
}

std::vector<Prose> merged_warning_texts(const SeriesReport &report) {
  std::vector<const WideInterval *> wide;
  for (const Warning &warning : report.warnings)
    if (const auto *one = std::get_if<WideInterval>(&warning))
      wide.push_back(one);
  // With one wide interval there is nothing to merge, and it keeps its place among the other
  // warnings.
  if (wide.size() < 2)
    return warning_texts(report);
  std::vector<Prose> texts;
  for (const Warning &warning : report.warnings)
    if (!std::holds_alternative<WideInterval>(warning))
      texts.push_back(warning_text(warning));
  // Comes after the other warnings, which keep their order, wherever the wide intervals stood
  // among them.
  texts.push_back(wide_intervals_text(wide));
  return texts;
}

} // namespace complex32dynamic_stats
