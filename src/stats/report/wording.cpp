#include "report/wording.hpp"

#include "text/number_text.hpp"

#include <type_traits>

namespace complex32dynamic_stats {

namespace {

constexpr const char *unknown_origin_text =
    "a folder of result files does not say which program or machine ran it";

std::string percent(double fraction) {
  return fixed_text(100 * fraction, 1) + " %";
}

std::string short_sha256(const std::string &sha256, NameStyle style) {
  return style(sha256.substr(0, 12)) + "...";
}

std::string machine_model_text(const Machine &machine, NameStyle style) {
  return style(machine.cpu) + " / " +
         std::to_string(machine.logical_processors) + " / " +
         style(machine.os) + " " + style(machine.os_version);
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
    break;
  }
  return "no clear difference";
}

std::string warning_text(const Warning &warning, NameStyle style) {
  return std::visit(
      [style](const auto &what) -> std::string {
        using Kind = std::decay_t<decltype(what)>;
        if constexpr (std::is_same_v<Kind, FewRuns>)
          return "only " + std::to_string(what.runs) +
                 " runs; with fewer than 10 the median's interval is little "
                 "use";
        if constexpr (std::is_same_v<Kind, WideInterval>)
          return "the " + std::string(test_names[what.test]) +
                 " median's interval spans -" + percent(what.below) + " to +" +
                 percent(what.above) + ", wider than 5 %; run more";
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

std::vector<std::string> comparison_note_texts(const ComparisonNotes &notes,
                                               NameStyle style) {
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

std::vector<std::string> ranking_note_texts(const RankReport &report,
                                            NameStyle style) {
  std::vector<std::string> texts;
  for (const std::size_t k : report.notes.unknown_origin)
    texts.push_back(style(report.machines[k].name) + ": " +
                    unknown_origin_text);
  if (report.notes.programs.empty())
    return texts;
  std::string which;
  for (const ProgramMachines &program : report.notes.programs) {
    which += which.empty() ? "" : "; ";
    which += short_sha256(program.sha256, style) + " on ";
    for (std::size_t k = 0; k < program.machines.size(); ++k)
      which += (k == 0 ? "" : ", ") +
               style(report.machines[program.machines[k]].name);
  }
  texts.push_back("the machines ran different program files (SHA-256 " + which +
                  "): the ranking compares the programs as well as the "
                  "processors");
  return texts;
}

} // namespace complex32dynamic_stats
