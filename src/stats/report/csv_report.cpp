#include "report/csv_report.hpp"

#include "report/contents.hpp"
#include "report/wording.hpp"
#include "text/number_text.hpp"
#include "text/table_layout.hpp"

namespace complex32dynamic_stats {

std::string show_csv(const std::vector<SeriesReport> &reports) {
  Table table{{"series", "test", "runs", "median", "ci_low", "ci_high",
               "ci_coverage", "p10", "p90", "min", "max"},
              {}};
  for (const SeriesReport &report : reports)
    for (std::size_t test = 0; test < report.tests.size(); ++test) {
      const Summary &s = report.tests[test];
      table.rows.push_back(
          {report.series->name, test_names[test], std::to_string(s.runs),
           exact_text(s.median), exact_text(s.median_interval.low),
           exact_text(s.median_interval.high),
           exact_text(s.median_interval_coverage), exact_text(s.p10),
           exact_text(s.p90), exact_text(s.min), exact_text(s.max)});
    }
  return csv_table(table);
}

std::string compare_csv(const ComparisonReport &report) {
  Table table;
  table.header = {
      "test",         "base_runs",        "base_median",     "base_ci_low",
      "base_ci_high", "base_ci_coverage", "new_runs",        "new_median",
      "new_ci_low",   "new_ci_high",      "new_ci_coverage", "ratio",
      "ratio_ci_low", "ratio_ci_high",    "p_value",         "verdict"};
  for (std::size_t test = 0; test < report.tests.size(); ++test) {
    const Summary &base = report.base.tests[test];
    const Summary &candidate = report.candidate.tests[test];
    const TestComparison &c = report.tests[test];
    table.rows.push_back(
        {test_names[test], std::to_string(base.runs), exact_text(base.median),
         exact_text(base.median_interval.low),
         exact_text(base.median_interval.high),
         exact_text(base.median_interval_coverage),
         std::to_string(candidate.runs), exact_text(candidate.median),
         exact_text(candidate.median_interval.low),
         exact_text(candidate.median_interval.high),
         exact_text(candidate.median_interval_coverage), exact_text(c.ratio),
         exact_text(c.ratio_interval.low), exact_text(c.ratio_interval.high),
         exact_text(c.p_value), verdict_text(c.verdict)});
  }
  return csv_table(table);
}

namespace {

// "yes" where a machine's figure is slower than its peers', "no" where it
// is not, and empty for a machine in no group of peers.
std::string slower_than_peers_cell(const RankReport &report, std::size_t k,
                                   std::size_t measure) {
  for (const PeerComparison &comparison : report.peers.slower)
    if (comparison.machine == k)
      return (measure < 3 ? comparison.slower_tests[measure]
                          : comparison.slower_overall)
                 ? "yes"
                 : "no";
  for (const PeerGroup &group : report.peers.groups)
    for (const std::size_t member : group.machines)
      if (member == k)
        return "no";
  return "";
}

Row against_baseline_cells(bool baseline, double ratio,
                           const Interval &interval, double p_value,
                           Verdict verdict) {
  if (baseline)
    return {"1", "", "", "", baseline_verdict};
  return {exact_text(ratio), exact_text(interval.low),
          exact_text(interval.high), exact_text(p_value),
          verdict_text(verdict)};
}

} // namespace

// The overall ranking first, as "overall" rows without medians, then each
// test's.
std::string rank_csv(const RankReport &report) {
  Table table;
  table.header = {"test",
                  "rank",
                  "machine",
                  "runs",
                  "median",
                  "ci_low",
                  "ci_high",
                  "ratio",
                  "ratio_ci_low",
                  "ratio_ci_high",
                  "p_value",
                  "verdict",
                  "slower_than_peers"};
  std::size_t place = 0;
  for (const std::size_t k : report.overall_order) {
    const RankedMachine &machine = report.machines[k];
    const OverallComparison &o = machine.overall;
    Row row = {"overall",
               std::to_string(++place),
               machine.name,
               std::to_string(machine.report.series->runs.size()),
               "",
               "",
               ""};
    const Row against = against_baseline_cells(
        k == report.baseline, o.ratio, o.ratio_interval, o.p_value, o.verdict);
    row.insert(row.end(), against.begin(), against.end());
    row.push_back(slower_than_peers_cell(report, k, 3));
    table.rows.push_back(row);
  }
  for (std::size_t test = 0; test < report.order.size(); ++test) {
    place = 0;
    for (const std::size_t k : report.order[test]) {
      const RankedMachine &machine = report.machines[k];
      const Summary &s = machine.report.tests[test];
      const TestComparison &c = machine.against_baseline[test];
      Row row = {test_names[test],
                 std::to_string(++place),
                 machine.name,
                 std::to_string(s.runs),
                 exact_text(s.median),
                 exact_text(s.median_interval.low),
                 exact_text(s.median_interval.high)};
      const Row against =
          against_baseline_cells(k == report.baseline, c.ratio,
                                 c.ratio_interval, c.p_value, c.verdict);
      row.insert(row.end(), against.begin(), against.end());
      row.push_back(slower_than_peers_cell(report, k, test));
      table.rows.push_back(row);
    }
  }
  return csv_table(table);
}

} // namespace complex32dynamic_stats
