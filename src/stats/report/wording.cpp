/*
 * Puts what the analysis finds into sentences, which the functions return as finished strings and
 * keep no state between calls. What comes from a series, such as a machine's name or a governor,
 * passes through the caller's NameStyle, so that the same words serve formats that escape
 * differently. The functions that return a list give one text per finding, and an empty list where
 * there is nothing to say. The notes of a ranking name machines by index into the report's
 * machines, so indices and report must belong together.
 */
#include "report/wording.hpp"

#include "analyse/dates.hpp"
#include "text/number_text.hpp"
#include "text/table_layout.hpp"

#include <algorithm>
#include <type_traits>

namespace complex32dynamic_stats {

namespace {

// Stands alone as a comparison's note and after a machine's name and a colon in a ranking's, hence
// the small first letter.
constexpr const char *unknown_origin_text =
    "a folder of result files does not say which program or machine ran it";

// Takes a fraction, not a percentage: 0.053 is written as 5.3.
std::string percent(double fraction) {
  return fixed_text(100 * fraction, 1) + " %";
}

// Cut before it is styled, so that the cut cannot fall inside an escape the style adds. A shorter
// hash is kept whole and still gets the dots.
std::string short_sha256(const std::string &sha256, NameStyle style) {
  return style(sha256.substr(0, 12)) + "...";
}

std::string machine_model_text(const Machine &machine, NameStyle style) {
  return style(machine.cpu) + " / " +
         std::to_string(machine.logical_processors) + " / " +
         style(machine.os) + " " + style(machine.os_version);
}

// Up to a dozen machines, each as shown gives it, then how many more: a
// fleet of a thousand may leave hundreds without peers, or name them
// alike, or send no series, and the JSON lists them all.
template <typename Machine, typename Shown>
std::string dozen_text(const std::vector<Machine> &machines, Shown shown) {
  constexpr std::size_t most = 12;
  std::string text;
  for (std::size_t k = 0; k < machines.size() && k < most; ++k) {
    text += k == 0 ? "" : ", ";
    text += shown(machines[k]);
  }
  // Exactly 12 machines are listed without a tail; 15 give 12 names and " and 3 more". An empty
  // list gives an empty text.
  if (machines.size() > most)
    text += " and " + std::to_string(machines.size() - most) + " more";
  return text;
}

} // namespace

std::string names_text(const RankReport &report,
                       const std::vector<std::size_t> &machines,
                       NameStyle style) {
  return dozen_text(
      machines, [&](std::size_t k) { return style(report.machines[k].name); });
}

const char *verdict_text(Verdict verdict) {
  switch (verdict) {
  case Verdict::faster:
    return "faster";
  case Verdict::slower:
    return "slower";
  case Verdict::too_far_apart:
    return "figures too far apart to compare";
  case Verdict::no_clear_difference:
    // Leaves the switch for the return below it, so that every path returns a text. With no
    // default case, a compiler can still point out a verdict that is not handled.
    break;
  }
  return "no clear difference";
}

namespace {

// What a series whose interval more runs would not narrow calls for.
std::string unstable_text() {
  // Continues a sentence that its callers end with "; ". They choose it when runs_needed is 0, and
  // the number comes from the constant, so the words follow when that changes.
  return std::string("more than ") + std::to_string(most_runs_advised) +
         " runs would be needed to narrow it: the series is unstable; look "
         "for other load on the machine, a clock speed that changes (the "
         "governor, turbo, heat) or runs that fall into two groups, and "
         "measure again on an idle machine, pinned (--cpu)";
}

} // namespace

std::string warning_text(const Warning &warning, NameStyle style) {
  // The branches are chosen at compile time, so each may read fields that only its own kind of
  // warning has. A kind added to Warning needs a branch of its own here, or the lambda would end
  // without a text.
  return std::visit(
      [style](const auto &what) -> std::string {
        using Kind = std::decay_t<decltype(what)>;
        if constexpr (std::is_same_v<Kind, FewRuns>)
          return "only " + std::to_string(what.runs) +
                 " runs; with fewer than 10 the median's interval is little "
                 "use";
        if constexpr (std::is_same_v<Kind, WideInterval>) {
          // Both distances are fractions without a sign, which is written here: 0.062 below and
          // 0.081 above read "-6.2 % to +8.1 %".
          const std::string spans =
              "the " + std::string(test_names[what.test]) +
              " median's interval spans -" + percent(what.below) + " to +" +
              percent(what.above);
          // Zero is not a count of runs but says that no number worth advising would narrow the
          // interval.
          if (what.runs_needed == 0)
            return spans + ", wider than 5 %; " + unstable_text();
          return spans + ", wider than 5 %; about " +
                 std::to_string(what.runs_needed) +
                 " runs would narrow it (--runs " +
                 std::to_string(what.runs_needed) + ")";
        }
        if constexpr (std::is_same_v<Kind, VaryingClock>)
          return "the CPU frequency governor was \"" + style(what.governor) +
                 "\", not \"performance\": the clock speed may have changed "
                 "between runs";
        if constexpr (std::is_same_v<Kind, Interrupted>)
          return "interrupted after " + std::to_string(what.runs) + " of " +
                 std::to_string(what.runs_requested) + " runs";
      },
      warning);
}

std::vector<std::string> merged_warning_texts(const SeriesReport &report,
                                              NameStyle style) {
  // Collected ahead of the texts, because the number of wide intervals decides whether they are
  // merged. The pointers lead into the report's own warnings and are used only within this call.
  std::vector<const WideInterval *> wide;
  for (const Warning &warning : report.warnings)
    if (const auto *one = std::get_if<WideInterval>(&warning))
      wide.push_back(one);
  std::vector<std::string> texts;
  // A single wide interval is written in its place among the others. Two or more are skipped here
  // and share one text at the end of the list.
  for (const Warning &warning : report.warnings)
    if (wide.size() < 2 || !std::holds_alternative<WideInterval>(warning))
      texts.push_back(warning_text(warning, style));
  if (wide.size() < 2)
    return texts;
  std::vector<std::string> tests;
  double widest = 0;
  std::size_t runs_needed = 0;
  bool unstable = false;
  for (const WideInterval *one : wide) {
    tests.emplace_back(test_names[one->test]);
    // The furthest reach on either side of any test: 0.04 and 0.07 for one, 0.09 and 0.02 for
    // another give 9 %.
    widest = std::max({widest, one->below, one->above});
    // One --runs value has to serve all the tests, so the largest need counts: 40 and 90 give 90.
    runs_needed = std::max(runs_needed, one->runs_needed);
    // Kept apart from the maximum, which would hide a zero: needs of 0 and 60 would give 60,
    // though the first test calls for the unstable text.
    unstable = unstable || one->runs_needed == 0;
  }
  const std::string reach = "the " + list_text(tests, "and") +
                            " medians' intervals reach further than 5 % (up "
                            "to " +
                            percent(widest) + ")";
  if (unstable)
    texts.push_back(reach + "; " + unstable_text());
  else
    texts.push_back(reach + "; about " + std::to_string(runs_needed) +
                    " runs would narrow them (--runs " +
                    std::to_string(runs_needed) + ")");
  return texts;
}

std::vector<std::string> comparison_note_texts(const ComparisonNotes &notes,
                                               NameStyle style) {
  // Takes the place of the other notes: with an origin unknown, nothing is said of programs or
  // machines. Otherwise both of the notes below may appear.
  if (notes.unknown_origin)
    return {unknown_origin_text};
  std::vector<std::string> texts;
  if (const auto &programs = notes.different_programs)
    texts.push_back("the series ran different program files (SHA-256 " +
                    short_sha256((*programs)[0], style) + " and " +
                    short_sha256((*programs)[1], style) + ")");
  if (const auto &machines = notes.different_machines)
    texts.push_back("the series come from different machines (" +
                    machine_model_text((*machines)[0], style) + " and " +
                    machine_model_text((*machines)[1], style) + ")");
  return texts;
}

// Only 1 takes the singular, so 0 reads "0 machines".
std::string count_text(std::size_t count, const char *one, const char *many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The noun follows the number expected, not the number missing: "1 of the 8 machines". The missing
// are held as names, not indices, as they have no entry in the ranking, so the style itself serves
// as the function that shows them.
std::string missing_machines_text(const RankNotes &notes, NameStyle style) {
  return "no series from " + std::to_string(notes.missing.size()) + " of the " +
         count_text(notes.expected, "machine", "machines") +
         " expected: " + dozen_text(notes.missing, style);
}

std::vector<std::string> ranking_note_texts(const RankReport &report,
                                            NameStyle style) {
  std::vector<std::string> texts;
  // First: a machine that sent nothing is the note most likely acted on.
  if (!report.notes.missing.empty())
    texts.push_back(missing_machines_text(report.notes, style));
  // The file's name and why, as the reader said them, shown as outside
  // input is: a file's name is anyone's.
  for (const std::string &left_out : report.notes.left_out)
    texts.push_back("left out, not ranked: " + style(left_out));
  // One note for each contested name. The machines are shown by the names the ranking gave them,
  // each with its series' name in brackets.
  for (const ContestedName &contested : report.notes.contested) {
    const std::string which =
        dozen_text(contested.machines, [&](std::size_t k) {
          const RankedMachine &machine = report.machines[k];
          return style(machine.name) + " (" +
                 style(machine.report.series->name) + ")";
        });
    texts.push_back(
        std::to_string(contested.machines.size()) +
        " series name their machine " + style(contested.name) +
        ", so none is given the name: each is named by its file: " + which);
  }
  for (const std::size_t k : report.notes.unknown_origin)
    texts.push_back(style(report.machines[k].name) + ": " +
                    unknown_origin_text);
  if (!report.notes.far_apart.empty()) {
    std::string which;
    // The date is read from the context without a test, so this list may hold only machines whose
    // series has one.
    for (const std::size_t k : report.notes.far_apart) {
      which += which.empty() ? "" : ", ";
      which += style(report.machines[k].name) + " (" +
               style(report.machines[k].report.series->context->date) + ")";
    }
    texts.push_back("measured more than a day from the middle of the "
                    "series' dates (" +
                    style(report.notes.middle_date) + "): " + which +
                    "; a machine's load, firmware or program may have "
                    "changed between");
  }
  // The note on programs is the last, so an empty list of them ends the work here. A note added
  // below this line would be lost whenever the programs are empty.
  if (report.notes.programs.empty())
    return texts;
  std::string which;
  // Semicolons part the programs and commas the machines of one program. Unlike in names_text,
  // every machine is named, however many there are.
  for (const ProgramMachines &program : report.notes.programs) {
    which += which.empty() ? "" : "; ";
    which += short_sha256(program.sha256, style) + " on ";
    for (std::size_t k = 0; k < program.machines.size(); ++k) {
      which += k == 0 ? "" : ", ";
      which += style(report.machines[program.machines[k]].name);
    }
  }
  texts.push_back("the machines ran different program files (SHA-256 " + which +
                  "): the ranking compares the programs as well as the "
                  "processors");
  return texts;
}

std::string overall_rule_text(const RankReport &report, NameStyle style) {
  // The sentence spells out "10,000" and "three" by hand. These checks stop the build when a
  // constant changes, until the words are changed with it.
  static_assert(bootstrap_resamples == 10000, "the words give the count");
  static_assert(test_count == 3, "the words count the tests");
  return "Overall: the geometric mean of a machine's three ratios to the "
         "baseline, " +
         style(report.machines[report.baseline].name) +
         "; its 95 % interval from 10,000 bootstrap resamples of whole runs, a "
         "run's three figures kept "
         "together; p: Mann-Whitney, of each run's geometric mean of its "
         "three figures.";
}

} // namespace complex32dynamic_stats
