/*
 * Words everything a ranking says around its tables, reading a finished RankReport and changing
 * nothing in it. Machines mostly travel as indices into report.machines, and marked_machine turns
 * an index into a name. Names and dates go through marked_name, so the Prose returned here can
 * later be written in the style of whichever format renders it. The functions that return a list
 * give an empty one where there is nothing to say.
 */
#include "report/build/rank_words.hpp"

#include "analyse/bootstrap.hpp"
#include "report/words.hpp"

#include <algorithm>

namespace complex32dynamic_stats {

namespace {

// Up to a dozen machines, each as shown gives it, then how many more: a
// fleet of a thousand may leave hundreds without peers, or name them
// alike, or send no series, and the JSON lists them all.
template <typename Machine, typename Shown>
Prose dozen_text(const std::vector<Machine> &machines, Shown shown) {
  // Machine may be an index or a name: shown turns either into Prose, and is called for the first
  // twelve at most.
  constexpr std::size_t most = 12;
  Prose text;
  for (std::size_t k = 0; k < machines.size() && k < most; ++k) {
    text += k == 0 ? "" : ", ";
    text += shown(machines[k]);
  }
  // The subtraction is unsigned, so it is done only past the limit: 12 machines add nothing, 15
  // add " and 3 more".
  if (machines.size() > most)
    text += " and " + std::to_string(machines.size() - most) + " more";
  return text;
}

// The index is not checked, so it must be below report.machines.size().
Prose marked_machine(const RankReport &report, std::size_t machine) {
  return marked_name(report.machines[machine].name);
}

// Pairs each machine's name in the ranking with the name its series gave, so that a reader can
// match the two. The count at the front is of all the machines, even where dozen_text cuts the
// list.
Prose contested_text(const RankReport &report, const ContestedName &contested) {
  const Prose which = dozen_text(contested.machines, [&](std::size_t k) {
    return marked_machine(report, k) + " (" +
           marked_name(report.machines[k].report.series->name) + ")";
  });
  return std::to_string(contested.machines.size()) +
         " series name their machine " + marked_name(contested.name) +
         ", so none is given the name: each is named by its file: " + which;
}

// Reads the date through series->context, so a machine may stand in notes.far_apart only if its
// series has a context. The list is not cut at a dozen.
Prose far_apart_text(const RankReport &report) {
  Prose which;
  for (const std::size_t k : report.notes.far_apart) {
    // Each item adds some text, so an empty string means that this is the first and needs no
    // separator.
    which += which.empty() ? "" : ", ";
    which += marked_machine(report, k) + " (" +
             marked_name(report.machines[k].report.series->context->date) + ")";
  }
  return "measured more than a day from the middle of the series' dates (" +
         marked_name(report.notes.middle_date) + "): " + which +
         "; a machine's load, firmware or program may have changed between";
}

// Two levels of list: "; " parts the programs and ", " the machines of one program, as in "<hash>
// on a, b; <hash> on c".
Prose programs_text(const RankReport &report) {
  Prose which;
  for (const ProgramMachines &program : report.notes.programs) {
    which += which.empty() ? "" : "; ";
    which += short_sha256_text(program.sha256) + " on ";
    for (std::size_t k = 0; k < program.machines.size(); ++k) {
      which += k == 0 ? "" : ", ";
      which += marked_machine(report, program.machines[k]);
    }
  }
  return "the machines ran different program files (SHA-256 " + which +
         "): the ranking compares the programs as well as the processors";
}

} // namespace

Prose ranking_ratio_line(const RankReport &report) {
  return "Ratio: each machine's median over that of the baseline, " +
         marked_machine(report, report.baseline) +
         "; above 1, faster. Verdict: the ratio's 95 % bootstrap interval "
         "excludes 1 and the Mann-Whitney p < 0.05.";
}

Prose overall_rule_text(const RankReport &report) {
  // The sentence below spells out "10,000" and "three", so a change to either constant stops the
  // build here until the words are changed too.
  static_assert(bootstrap_resamples == 10000, "the words give the count");
  static_assert(test_count == 3, "the words count the tests");
  return "Overall: the geometric mean of a machine's three ratios to the "
         "baseline, " +
         marked_machine(report, report.baseline) +
         "; its 95 % interval from 10,000 bootstrap resamples of whole runs, a "
         "run's three figures kept "
         "together; p: Mann-Whitney, of each run's geometric mean of its "
         "three figures.";
}

// What a marked interval of too few runs is instead of a 95 % one.
std::vector<std::string> ranking_coverage_notes(const RankReport &report) {
  // Pointers into the report, not copies; they are used only within this call, while the report is
  // alive. The loops below must bind by reference for them to stay valid.
  std::vector<const Summary *> summaries;
  for (const RankedMachine &machine : report.machines)
    for (const Summary &summary : machine.report.tests)
      summaries.push_back(&summary);
  return coverage_notes(summaries);
}

Prose names_text(const RankReport &report,
                 const std::vector<std::size_t> &machines) {
  return dozen_text(machines,
                    [&](std::size_t k) { return marked_machine(report, k); });
}

// notes.missing holds names, not indices, so marked_name is applied directly instead of
// marked_machine.
Prose missing_machines_text(const RankNotes &notes) {
  return "no series from " + std::to_string(notes.missing.size()) + " of the " +
         count_text(notes.expected, "machine", "machines") +
         " expected: " + dozen_text(notes.missing, marked_name);
}

// The order of the notes is fixed by the order of these steps. Missing machines, distant dates and
// differing programs give one note for the whole ranking; files left out, contested names and
// unknown origins give one note each.
std::vector<Prose> ranking_note_texts(const RankReport &report) {
  std::vector<Prose> texts;
  // First: a machine that sent nothing is the note most likely acted on.
  if (!report.notes.missing.empty())
    texts.push_back(missing_machines_text(report.notes));
  // The file's name and why, as the reader said them, shown as outside
  // input is: a file's name is anyone's.
  for (const std::string &left_out : report.notes.left_out)
    texts.push_back("left out, not ranked: " + marked_name(left_out));
  for (const ContestedName &contested : report.notes.contested)
    texts.push_back(contested_text(report, contested));
  for (const std::size_t k : report.notes.unknown_origin)
    texts.push_back(marked_machine(report, k) + ": " + unknown_origin_text);
  if (!report.notes.far_apart.empty())
    texts.push_back(far_apart_text(report));
  if (!report.notes.programs.empty())
    texts.push_back(programs_text(report));
  return texts;
}

std::vector<Prose> grouped_ranking_warnings(const RankReport &report) {
  std::vector<Prose> lines;
  // Counts the machines with warnings, including those past the limit that get no line.
  std::size_t warned = 0;
  for (const RankedMachine &machine : report.machines) {
    if (machine.report.warnings.empty())
      continue;
    // Goes on counting instead of leaving the loop, so that the rest can be told: with 11 machines
    // warned, the first 8 get a line each and a ninth line says "3 more".
    if (++warned > most_warning_lines)
      continue;
    Prose line = marked_name(machine.name) + ": ";
    // A machine's warnings are joined with "; " into one line, so the limit counts machines and
    // not warnings.
    const std::vector<Prose> texts = merged_warning_texts(machine.report);
    for (std::size_t k = 0; k < texts.size(); ++k)
      line += (k == 0 ? "" : "; ") + texts[k];
    lines.push_back(line);
  }
  if (warned > most_warning_lines)
    lines.push_back(std::to_string(warned - most_warning_lines) +
                    " more machines have warnings; --format json or --html "
                    "lists them all");
  return lines;
}

// One hint serves the whole ranking: a single interval that more runs would narrow is enough, and
// the search stops at the first.
std::vector<Prose> runs_hint(const RankReport &report) {
  const bool wide = std::any_of(
      report.machines.begin(), report.machines.end(),
      [](const RankedMachine &machine) {
        return std::any_of(
            machine.report.warnings.begin(), machine.report.warnings.end(),
            [](const Warning &warning) {
              // Only where more runs would narrow it.
              const auto *interval = std::get_if<WideInterval>(&warning);
              // get_if gives null for the other kinds of warning, so the pointer is tested before
              // it is read. A wide interval with runs_needed of 0 does not ask for the hint.
              return interval != nullptr && interval->runs_needed > 0;
            });
      });
  if (!wide)
    return {};
  return {"More runs: run --runs N, the fleet's playbook with -e "
          "complex32dynamic_runs=N, or its Slurm job with --runs N."};
}

} // namespace complex32dynamic_stats
