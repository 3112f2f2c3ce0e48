#include "analyse/rank.hpp"

#include "analyse/dates.hpp"
#include "analyse/parallel.hpp"
#include "text/name_text.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <unordered_set>

namespace complex32dynamic_stats {

namespace {

// The bootstrap of every comparison with a machine of one number of runs,
// drawn once: the baseline's medians and the machines' draws, of each
// test's interval and the overall one.
struct SharedBaseline {
  std::vector<std::unique_ptr<SharedFirstSample>> tests;
  std::unique_ptr<SharedBaseRuns> overall;
};

SharedBaseline share_baseline(const Series &base, std::size_t runs,
                              unsigned jobs) {
  SharedBaseline shared;
  shared.tests.resize(test_count);
  run_tasks(shared.tests.size() + 1, jobs, [&](std::size_t part) {
    if (part < shared.tests.size())
      shared.tests[part] = std::make_unique<SharedFirstSample>(
          rates_of(base, part), runs, bootstrap_seed + part);
    else
      shared.overall = std::make_unique<SharedBaseRuns>(base, runs);
  });
  return shared;
}

// The machines done in one stage of a ranking, counted from any of its
// threads and told to its progress one at a time.
class StageCounter {
public:
  StageCounter(const RankProgress &progress, const char *stage,
               std::size_t total)
      : progress_(progress), stage_(stage), total_(total) {
    count(0);
  }

  void count_one() { count(1); }

private:
  const RankProgress &progress_;
  const char *stage_;
  std::size_t total_;
  std::size_t done_ = 0;
  std::mutex mutex_;

  void count(std::size_t more) {
    if (!progress_)
      return;
    const std::lock_guard<std::mutex> lock(mutex_);
    done_ += more;
    progress_(stage_, done_, total_);
  }
};

// Each machine against the baseline, as compare states NEW against BASE.
// Machines of the same number of runs share the bootstrap's draws, both
// sides, from the same streams as compare draws them; a machine alone with
// its number is compared as compare does it.
void compare_with_baseline(const std::vector<Series> &series,
                           std::size_t baseline, unsigned jobs,
                           std::vector<RankedMachine> &machines,
                           StageCounter &compared) {
  const Series &base = series[baseline];
  const SeriesReport &base_report = machines[baseline].report;
  std::map<std::size_t, std::vector<std::size_t>> by_runs;
  for (std::size_t k = 0; k < series.size(); ++k)
    if (k != baseline)
      by_runs[series[k].runs.size()].push_back(k);

  // The baseline's rates and scores sorted once for every machine's
  // p-values, which a baseline of many runs would otherwise sort again for
  // each.
  std::vector<SortedFirstSample> base_rates;
  for (std::size_t test = 0; test < test_count; ++test)
    base_rates.emplace_back(rates_of(base, test));
  const SortedFirstSample base_scores(run_scores(base));

  std::vector<std::size_t> alone;
  for (const auto &runs_and_group : by_runs) {
    // Named apart: Clang 14 lets no lambda capture a structured binding,
    // which C++20 allows.
    const std::vector<std::size_t> &group = runs_and_group.second;
    if (group.size() == 1) {
      alone.push_back(group.front());
      continue;
    }
    const SharedBaseline shared =
        share_baseline(base, runs_and_group.first, jobs);
    run_tasks(group.size(), jobs, [&](std::size_t member) {
      const Series &candidate = series[group[member]];
      RankedMachine &machine = machines[group[member]];
      PerTest<Interval> intervals;
      PerTest<double> p_values{};
      for (std::size_t test = 0; test < intervals.size(); ++test) {
        const std::vector<double> rates = rates_of(candidate, test);
        intervals[test] = shared.tests[test]->ratio_interval(rates);
        p_values[test] = base_rates[test].p_value(rates);
      }
      machine.against_baseline =
          compare_tests(base_report, machine.report, intervals, p_values);
      machine.overall = compare_overall(
          machine.against_baseline, shared.overall->interval(candidate),
          base_scores.p_value(run_scores(candidate)));
      compared.count_one();
    });
  }
  run_tasks(alone.size(), jobs, [&](std::size_t member) {
    RankedMachine &machine = machines[alone[member]];
    machine.against_baseline =
        compare_series(base, series[alone[member]]).tests;
    machine.overall =
        compare_overall(base, series[alone[member]], machine.against_baseline);
    compared.count_one();
  });
}

// The series measured far from the middle of the ranking's dates: the
// median date, the earlier of the middle two.
void note_far_apart(const std::vector<Series> &series, RankNotes &notes) {
  std::vector<std::pair<std::int64_t, std::size_t>> dated;
  for (std::size_t k = 0; k < series.size(); ++k)
    if (series[k].context)
      if (const auto seconds = utc_seconds(series[k].context->date))
        dated.emplace_back(*seconds, k);
  if (dated.size() < 2)
    return;
  std::vector<std::pair<std::int64_t, std::size_t>> by_date = dated;
  std::sort(by_date.begin(), by_date.end());
  const auto &[middle, middle_machine] = by_date[(by_date.size() - 1) / 2];
  for (const auto &[seconds, k] : dated)
    if (seconds - middle > far_apart_seconds ||
        middle - seconds > far_apart_seconds)
      notes.far_apart.push_back(k);
  if (!notes.far_apart.empty())
    notes.middle_date = series[middle_machine].context->date;
}

RankNotes ranking_notes(const std::vector<Series> &series) {
  RankNotes notes;
  for (std::size_t k = 0; k < series.size(); ++k) {
    if (!series[k].context) {
      notes.unknown_origin.push_back(k);
      continue;
    }
    const std::string &sha256 = series[k].context->program_sha256;
    if (sha256.empty())
      continue;
    auto same = std::find_if(
        notes.programs.begin(), notes.programs.end(),
        [&sha256](const ProgramMachines &one) { return one.sha256 == sha256; });
    if (same == notes.programs.end())
      notes.programs.push_back({sha256, {k}});
    else
      same->machines.push_back(k);
  }
  if (notes.programs.size() < 2)
    notes.programs.clear();
  note_far_apart(series, notes);
  notes.contested = contested_names(series);
  return notes;
}

} // namespace

std::vector<std::string>
missing_machines(const std::vector<std::string> &expected,
                 const std::vector<Series> &series) {
  std::unordered_set<std::string> present;
  for (const Series &one : series) {
    // A file of another name than NAME.json, such as a file lab4 beside
    // the others, is nobody's series as a fleet keeps them.
    std::error_code error;
    if (is_json_file(one.name) ||
        std::filesystem::is_directory(one.name, error))
      present.insert(shown_name(name_from_path(one.name)));
  }
  std::vector<std::string> missing;
  for (const std::string &name : expected)
    if (!present.contains(shown_name(name)))
      missing.push_back(name);
  return missing;
}

RankReport rank_machines(const std::vector<Series> &series,
                         const std::vector<std::string> &names,
                         std::size_t baseline, double smallest_slowdown,
                         unsigned jobs, const RankProgress &progress) {
  RankReport report;
  report.baseline = baseline;
  report.machines.resize(series.size());
  {
    StageCounter described(progress, "describing each machine's series",
                           series.size());
    run_tasks(series.size(), jobs, [&](std::size_t k) {
      report.machines[k].name = names[k];
      report.machines[k].report = describe_series(series[k]);
      described.count_one();
    });
  }
  {
    StageCounter compared(progress, "comparing with the baseline",
                          series.size() - 1);
    compare_with_baseline(series, baseline, jobs, report.machines, compared);
  }
  if (progress)
    progress("comparing each machine with its peers", 0, series.size());
  for (std::size_t k = 0; k < series.size(); ++k)
    report.overall_order.push_back(k);
  std::stable_sort(report.overall_order.begin(), report.overall_order.end(),
                   [&report](std::size_t a, std::size_t b) {
                     return report.machines[a].overall.ratio >
                            report.machines[b].overall.ratio;
                   });
  for (std::size_t test = 0; test < report.order.size(); ++test) {
    std::vector<std::size_t> &order = report.order[test];
    for (std::size_t k = 0; k < series.size(); ++k)
      order.push_back(k);
    std::stable_sort(order.begin(), order.end(),
                     [&report, test](std::size_t a, std::size_t b) {
                       return report.machines[a].report.tests[test].median >
                              report.machines[b].report.tests[test].median;
                     });
  }
  std::vector<SeriesReport> reports;
  for (const RankedMachine &machine : report.machines)
    reports.push_back(machine.report);
  report.peers = compare_peers(series, reports, smallest_slowdown);
  report.notes = ranking_notes(series);
  return report;
}

} // namespace complex32dynamic_stats
