/*
 * Words what several reports share, with names written at once in the NameStyle the caller passes.
 * The functions that gather summaries leave the choosing to coverage_notes. It tests against the
 * same 0.95 as median_interval_text, so a "*" on an interval has its note if its summary was
 * passed in; the two limits must change together.
 */
#include "report/contents.hpp"

#include "report/wording.hpp"
#include "text/number_text.hpp"

#include <algorithm>

namespace complex32dynamic_stats {

std::string median_interval_text(const Summary &summary) {
  return interval_text(summary.median_interval.low,
                       summary.median_interval.high) +
         (summary.median_interval_coverage < 0.95 ? "*" : "");
}

std::vector<std::string>
coverage_notes(const std::vector<const Summary *> &summaries) {
  // The distinct run counts that fall short: ten summaries of 5 runs and two of 3 give two notes,
  // not twelve.
  std::vector<std::size_t> counts;
  for (const Summary *summary : summaries)
    if (summary->median_interval_coverage < 0.95 &&
        std::find(counts.begin(), counts.end(), summary->runs) == counts.end())
      counts.push_back(summary->runs);
  // Sorted so that the notes run from the fewest runs up, whatever order the summaries came in.
  std::sort(counts.begin(), counts.end());
  std::vector<std::string> notes;
  for (std::size_t count : counts) {
    // The confidence depends on the count alone, which is why one note serves all summaries of
    // that count. The range of 5 runs misses the median only if all fall on one side of it, 2
    // chances in 32, so it holds it with 93.75 %; with 6 runs it is 2 in 64, or 96.9 %, which
    // passes 95 %.
    const Ranks ranks = median_interval_ranks(count);
    notes.push_back(
        "*: " + std::to_string(count) + (count == 1 ? " run is" : " runs are") +
        " too few for a 95 % interval of the median (6 are needed); the "
        "range of the runs is shown instead, which holds the median with " +
        significant_text(100 * ranks.coverage, 3) + " % confidence.");
  }
  return notes;
}

std::vector<std::string>
series_coverage_notes(const std::vector<SeriesReport> &reports) {
  // Only pointers are gathered, so the loops bind by reference and the reports must stay alive
  // until coverage_notes returns.
  std::vector<const Summary *> summaries;
  for (const SeriesReport &report : reports)
    for (const Summary &summary : report.tests)
      summaries.push_back(&summary);
  return coverage_notes(summaries);
}

std::vector<std::string>
comparison_coverage_notes(const ComparisonReport &report) {
  std::vector<const Summary *> summaries;
  // Looping over the two addresses avoids copying either report. Base or candidate first makes no
  // difference to the notes, which are sorted and free of duplicates.
  for (const SeriesReport *series : {&report.base, &report.candidate})
    for (const Summary &summary : series->tests)
      summaries.push_back(&summary);
  return coverage_notes(summaries);
}

std::vector<std::string> warning_texts(const SeriesReport &report,
                                       NameStyle style) {
  std::vector<std::string> texts;
  for (const Warning &warning : report.warnings)
    texts.push_back(warning_text(warning, style));
  return texts;
}

// report.baseline indexes report.machines unchecked, so the ranking must hold at least the
// baseline.
std::string ranking_ratio_line(const RankReport &report, NameStyle style) {
  return "Ratio: each machine's median over that of the baseline, " +
         style(report.machines[report.baseline].name) +
         "; above 1, faster. Verdict: the ratio's 95 % bootstrap interval "
         "excludes 1 and the Mann-Whitney p < 0.05.";
}

// What a marked interval of too few runs is instead of a 95 % one.
std::vector<std::string> ranking_coverage_notes(const RankReport &report) {
  std::vector<const Summary *> summaries;
  for (const RankedMachine &machine : report.machines)
    for (const Summary &summary : machine.report.tests)
      summaries.push_back(&summary);
  return coverage_notes(summaries);
}

std::vector<std::string> grouped_ranking_warnings(const RankReport &report,
                                                  NameStyle style) {
  std::vector<std::string> lines;
  // Counts warned machines beyond the limit too, since the last line needs their number.
  std::size_t warned = 0;
  for (const RankedMachine &machine : report.machines) {
    if (machine.report.warnings.empty())
      continue;
    // Past the limit a machine is counted but gets no line: with 10 warned, 8 lines are written
    // and the last says "2 more".
    if (++warned > most_warning_lines)
      continue;
    std::string line = style(machine.name) + ": ";
    const std::vector<std::string> texts =
        merged_warning_texts(machine.report, style);
    for (std::size_t k = 0; k < texts.size(); ++k)
      line += (k == 0 ? "" : "; ") + texts[k];
    lines.push_back(line);
  }
  // Adds one line beyond the limit, so the result has at most most_warning_lines + 1.
  if (warned > most_warning_lines)
    lines.push_back(std::to_string(warned - most_warning_lines) +
                    " more machines have warnings; --format json or --html "
                    "lists them all");
  return lines;
}

std::vector<std::string> runs_hint(const RankReport &report) {
  const bool wide = std::any_of(
      report.machines.begin(), report.machines.end(),
      [](const RankedMachine &machine) {
        return std::any_of(
            machine.report.warnings.begin(), machine.report.warnings.end(),
            [](const Warning &warning) {
              // Only where more runs would narrow it.
              const auto *interval = std::get_if<WideInterval>(&warning);
              // Other kinds of warning give a null pointer here, and a runs_needed of 0 means this
              // interval gives no reason for the hint.
              return interval != nullptr && interval->runs_needed > 0;
            });
      });
  if (!wide)
    return {};
  return {"More runs: run --runs N, the fleet's playbook with -e "
          "complex32dynamic_runs=N, or its Slurm job with --runs N."};
}

} // namespace complex32dynamic_stats
