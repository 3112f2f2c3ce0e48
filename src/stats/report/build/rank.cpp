/*
 * Builds the whole document of a ranking from a finished report: the peers section first, then the
 * overall ranking, then one section a test. Each ranking section makes its table and its picture
 * from the same list of columns and the same order of machines, so that the two agree row by row.
 * Whether a machine is slower than its peers is worked out once and shared by the columns of all
 * these tables. The record for programs is built last, since it reads rows, notes and warnings
 * back from the document.
 */
#include "report/build/rank.hpp"
#include "report/build/rank_rows.hpp"

#include "pictures/picture_key.hpp"
#include "report/build/cells.hpp"
#include "report/build/peers_words.hpp"
#include "report/build/rank_words.hpp"
#include "report/build/records.hpp"
#include "report/words.hpp"

namespace complex32dynamic_stats {

namespace {

// Per machine, whether it is slower than its peers, on every row of it (it
// is named on its overall figure alone); nothing for a machine in no group
// of peers.
using PeerStanding = std::vector<std::optional<bool>>;

// The order of the two passes matters: every member of a group is first set to false, then the
// slower ones are overwritten with true. The other way round, the first pass would wipe out the
// second. A machine in no group keeps an empty optional, which stays distinct from false.
PeerStanding peer_standing(const RankReport &report) {
  PeerStanding standing(report.machines.size());
  for (const PeerGroup &group : report.peers.groups)
    for (const std::size_t member : group.machines)
      standing[member] = false;
  for (const PeerComparison &comparison : report.peers.slower)
    standing[comparison.machine] = true;
  return standing;
}

// The cell function keeps a reference to standing, not a copy, so the vector must live until the
// table is built; rank_document holds it while it builds the sections.
ColumnOf<Placed> peers_column(const PeerStanding &standing) {
  return {word_column("slower than peers", "slower_than_peers", rows),
          [&standing](const Placed &row) {
            return flag_cell(standing[row.machine]);
          }};
}

// The rows of the machines named slower than their peers: in the overall
// picture every such machine's, in a test's those slower in that test.
std::vector<bool> marked_rows(const RankReport &report,
                              const std::vector<std::size_t> &order,
                              std::optional<std::size_t> test) {
  // One flag for each place in order, not for each machine number: with order 2, 0, 1 and machine
  // 0 slower, the flags are false, true, false. Only peers.slower is searched, so a machine not
  // named on its overall figure gets no mark in a test's picture either.
  std::vector<bool> marked;
  for (const std::size_t k : order) {
    bool slower = false;
    for (const PeerComparison &comparison : report.peers.slower)
      if (comparison.machine == k)
        slower = !test || comparison.tests[*test].slower;
    marked.push_back(slower);
  }
  return marked;
}

// What the overall picture and the tests' have in common. The columns are found by their keys, so
// both keys must occur in the list given. The mark is explained only when some machine is slower,
// as no row is marked otherwise.
SectionPicture ranking_picture(const RankReport &report,
                               const std::vector<ColumnOf<Placed>> &columns,
                               const char *value_key,
                               const char *interval_key) {
  SectionPicture picture;
  picture.value_column = column_at(columns, value_key);
  picture.interval_column = column_at(columns, interval_key);
  if (!report.peers.slower.empty())
    picture.mark_meaning = "slower than its peers:";
  return picture;
}

std::vector<ColumnOf<Placed>> overall_columns(const PeerStanding &standing) {
  std::vector<ColumnOf<Placed>> columns = machine_columns();
  columns.push_back(
      {figure_column("runs", "runs", rows), [](const Placed &row) {
         return count_cell(row.ranked().report.series->runs.size());
       }});
  // The baseline has a row of its own in the ranking, so against is also told whether the row is
  // that one.
  append(columns, baseline_columns([](const Placed &row) {
           return against(row.ranked().overall, row.baseline());
         }));
  columns.push_back(peers_column(standing));
  return columns;
}

SectionPicture overall_picture(const RankReport &report,
                               const std::vector<ColumnOf<Placed>> &columns) {
  SectionPicture picture =
      ranking_picture(report, columns, "ratio", "ratio_ci");
  picture.description = "Every machine's overall ratio to the baseline with "
                        "its 95 % interval, fastest first";
  picture.axis_label = "overall ratio to the baseline (above 1, faster)";
  picture.key = "Black bar: the overall ratio. Band: its 95 % interval. "
                "Dashed line: the baseline.";
  // Marks and verdicts both follow overall_order, as the table's rows do: the nth entry of each
  // belongs to the nth row. Another order here would put them beside the wrong machines.
  picture.marked = marked_rows(report, report.overall_order, std::nullopt);
  for (const std::size_t k : report.overall_order)
    picture.verdicts.push_back(report.machines[k].overall.verdict);
  return picture;
}

// The key set here is the one rank_record finds the section by, so the rows programs read are
// those of this table.
Section overall_section(const RankReport &report,
                        const PeerStanding &standing) {
  const std::vector<ColumnOf<Placed>> columns = overall_columns(standing);
  Section section;
  section.title = "Overall, fastest first";
  section.key = overall_key;
  section.headline = true;
  section.table =
      ranking_table(section.key, columns, placed(report, report.overall_order));
  section.picture = overall_picture(report, columns);
  return section;
}

// A test's figures of each machine, its place and name before them, how it
// stands against the baseline after.
std::vector<ColumnOf<Placed>> test_columns(const PeerStanding &standing,
                                           std::size_t test) {
  // The return type is written out because a lambda would otherwise return a copy of the Summary;
  // the reference points into the report, which must outlive its use. The test is captured by
  // value since the function is used after this one's parameter is gone.
  auto summary = [test](const Placed &row) -> const Summary & {
    return row.ranked().report.tests[test];
  };
  // The key "ci" is the one test_picture looks this column up by; change both together.
  Column median_interval = interval_column("median interval", "ci");
  median_interval.long_header = "median's 95 % interval";
  std::vector<ColumnOf<Placed>> columns = machine_columns();
  append(columns, summary_columns<Placed>(
                      summary, {.interval = median_interval,
                                .coverage = figure_column(
                                    "ci_coverage", "ci_coverage", records)}));
  append(columns, baseline_columns([test](const Placed &row) {
           return against(row.ranked().against_baseline[test], row.baseline());
         }));
  columns.push_back(peers_column(standing));
  return columns;
}

SectionPicture test_picture(const RankReport &report,
                            const std::vector<ColumnOf<Placed>> &columns,
                            std::size_t test) {
  SectionPicture picture = ranking_picture(report, columns, "median", "ci");
  picture.description = std::string(test_names[test]) +
                        ": each machine's median and its 95 % interval, "
                        "fastest first";
  picture.axis_label = "It is, M Executions/Secs";
  // The line of reference is the baseline's own median in this test, in the unit of the medians
  // drawn, where the overall picture sets no reference of its own.
  picture.reference =
      report.machines[report.baseline].report.tests[test].median;
  picture.key = std::string(median_mark_words) + " " + median_band_words +
                " Dashed line: the baseline's median.";
  // Passing the test narrows the marks: a machine slower overall but not in this test is left
  // unmarked here. The verdicts below are likewise this test's, in the same order as the rows.
  picture.marked = marked_rows(report, report.order[test], test);
  for (const std::size_t k : report.order[test])
    picture.verdicts.push_back(
        report.machines[k].against_baseline[test].verdict);
  return picture;
}

// The test's name is also the section's key, by which rank_record finds it again.
Section test_section(const RankReport &report, const PeerStanding &standing,
                     std::size_t test) {
  const std::vector<ColumnOf<Placed>> columns = test_columns(standing, test);
  Section section;
  section.title = std::string(test_names[test]) + ", fastest first";
  section.key = test_names[test];
  section.table =
      ranking_table(section.key, columns, placed(report, report.order[test]));
  section.picture = test_picture(report, columns, test);
  return section;
}

Section peers_section(const RankReport &report) {
  Section section;
  section.title = "Slower than their peers";
  section.key = "peers";
  section.headline = true;
  section.lines = peer_lines(report);
  // A lone sentence that no machine is slower is not set as an item. One slower machine with
  // nothing else to say also makes a single line, but it is itemised, hence the first half of the
  // condition.
  section.itemised = !report.peers.slower.empty() || section.lines.size() > 1;
  return section;
}

// How many machines, tests and runs, and the baseline.
Prose facts(const RankReport &report) {
  // Runs are summed over all machines: three machines with 5, 5 and 4 runs give 14.
  std::size_t runs = 0;
  for (const RankedMachine &machine : report.machines)
    runs += machine.report.series->runs.size();
  Prose text = count_text(report.machines.size(), "machine", "machines") +
               ", " + count_text(test_count, "test", "tests") + ", " +
               count_text(runs, "run", "runs") + ". Baseline: " +
               marked_name(report.machines[report.baseline].name) +
               ". Higher is faster.";
  // What to act on, where the first screen of a phone shows it.
  const std::vector<PeerComparison> &slower = report.peers.slower;
  // A single slower machine is named outright; of several, only the count and the first in the
  // report's order are given, which keeps the paragraph short however many there are. The peers
  // section lists them all.
  if (!slower.empty()) {
    const Prose first =
        marked_name(report.machines[slower.front().machine].name);
    text += slower.size() == 1
                ? " 1 machine is slower than its peers: " + first + "."
                : " " + std::to_string(slower.size()) +
                      " machines are slower than their peers, the first " +
                      first + ".";
  }
  // Both sentences end on the same count of expected machines, so it is worded once. One missing
  // machine is named; of several, the count and the first are given; with none missing nothing is
  // added.
  const std::vector<std::string> &missing = report.notes.missing;
  const std::string expected =
      count_text(report.notes.expected, "machine", "machines") + " expected";
  if (missing.size() == 1)
    text += " No series from " + marked_name(missing.front()) +
            ", one of the " + expected + ".";
  else if (!missing.empty())
    text += " No series from " + std::to_string(missing.size()) + " of the " +
            expected + ", the first " + marked_name(missing.front()) + ".";
  return text;
}

} // namespace

Document rank_document(const RankReport &report) {
  Document document;
  document.title = std::to_string(report.machines.size()) +
                   " machines ranked by complex32dynamic";
  document.facts = facts(report);
  document.origins_called = {"machine", "machines"};
  document.base_origin = report.baseline;
  document.base_called = "the baseline";
  // Origins are added in the order of report.machines, so a machine's number is also its origin's
  // number. base_origin, the row origins of the tables and the warnings below all count on this;
  // leaving out or reordering a machine here would tie them to the wrong one.
  for (const RankedMachine &machine : report.machines)
    document.origins.push_back(
        {marked_name(machine.name), false, machine.report.series});
  document.sections.push_back(peers_section(report));
  const PeerStanding standing = peer_standing(report);
  document.sections.push_back(overall_section(report, standing));
  // report.order holds one order of machines for each test, and its position also picks the test's
  // name and figures.
  for (std::size_t test = 0; test < report.order.size(); ++test)
    document.sections.push_back(test_section(report, standing, test));
  document.section_key_heading = "test";
  document.unit = unit_line;
  document.footnotes = ranking_coverage_notes(report);
  document.explanations = {ranking_ratio_line(report),
                           overall_rule_text(report)};
  // A rule of peers that no group meets would only be read for one.
  if (!report.peers.groups.empty())
    document.explanations.emplace_back(peers_rule_text(report.peers));
  document.notes = ranking_note_texts(report);
  document.notes_summary = "Notes on the ranking";
  // Each warning is stored with its machine's number, so that it can be traced to its origin.
  for (std::size_t k = 0; k < report.machines.size(); ++k)
    for (const Prose &text : warning_texts(report.machines[k].report))
      document.warnings.push_back({k, text});
  document.warning_digest = grouped_ranking_warnings(report);
  document.advice = runs_hint(report);
  // Must come after the sections, notes and warnings are filled in: rank_record reads them from
  // the document as it stands, and whatever is added to them later would not reach the record.
  document.record = rank_record(report, document);
  return document;
}

} // namespace complex32dynamic_stats
