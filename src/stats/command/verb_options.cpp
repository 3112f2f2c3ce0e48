// Each verb's options as the command line's parser takes them: their
// names, help, ranges and checks. The parser's header is read here and in
// command_line.cpp alone.

#include "analyse/dates.hpp"
#include "command/options.hpp"
#include "command/verbs.hpp"
#include "model/series.hpp"
#include "report/render/formats.hpp"
#include "text/name_text.hpp"
#include "text/number_text.hpp"
#include "text/table_layout.hpp"

#include <CLI/CLI.hpp>

#include <charconv>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace complex32dynamic_stats {

namespace {

// A whole number from low to high, in the tool's words when it is not one:
// "--runs: must be a whole number from 1 to 1000000, not 0". The help gives
// the range in the option's description.
CLI::Validator whole_number(unsigned low, unsigned high) {
  const std::string range =
      high == std::numeric_limits<unsigned>::max()
          ? "from " + std::to_string(low) + " up"
          : "from " + std::to_string(low) + " to " + std::to_string(high);
  return {[low, high, range](std::string &text) {
            unsigned value = 0;
            const char *end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            if (error == std::errc() && stop == end && value >= low &&
                value <= high)
              return std::string();
            return "must be a whole number " + range + ", not " + text;
          },
          ""};
}

// A share in per cent: digits with at most one decimal point among them,
// from low to high; no sign, exponent or name of infinity.
CLI::Validator per_cent(double low, double high) {
  return {[low, high](std::string &text) {
            const bool plain =
                !text.empty() && text.size() <= 20 &&
                text.find_first_not_of("0123456789.") == std::string::npos &&
                text.find('.') == text.rfind('.') &&
                text.find_first_of("0123456789") != std::string::npos;
            double value = 0;
            const char *end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            if (plain && error == std::errc() && stop == end && value >= low &&
                value <= high)
              return std::string();
            return "must be a number from " + significant_text(low) + " to " +
                   significant_text(high) + " (per cent), not " + text;
          },
          ""};
}

// The name run records for a machine: printable text of 1 to
// longest_machine_name bytes, for the reports that show it.
CLI::Validator machine_name() {
  return {[](std::string &text) { return machine_name_fault(text); }, ""};
}

// A date as a series records one, 2026-12-18T03:00:00Z, in UTC.
CLI::Validator utc_date() {
  return {[](std::string &text) {
            if (utc_seconds(text))
              return std::string();
            return "must be a date and time in UTC as 2026-12-18T03:00:00Z "
                   "(date -u +%Y-%m-%dT%H:%M:%SZ), not " +
                   text;
          },
          ""};
}

// A format of standard output by its name, as an index into
// report_formats; any other name is refused with the list of them.
CLI::Validator format_choice() {
  std::vector<std::pair<std::string, std::size_t>> names;
  for (std::size_t k = 0; k < report_formats.size(); ++k)
    if (report_formats[k].use == FormatUse::standard_output)
      names.emplace_back(report_formats[k].name, k);
  return (CLI::IsMember(names) & CLI::Transformer(names)).description("");
}

// "text (the default), markdown, csv or json".
std::string format_help() {
  std::vector<std::string> names;
  for (const ReportFormat &format : report_formats)
    if (format.use == FormatUse::standard_output)
      names.emplace_back(format.name);
  names.front() += " (the default)";
  return alternatives_text(names);
}

void add_format_option(CLI::App &verb, Options &options) {
  verb.add_option("--format", options.format, format_help())
      ->transform(format_choice())
      ->type_name("FORMAT");
}

void add_picture_options(CLI::App &verb, Options &options) {
  add_format_option(verb, options);
  verb.add_option("--plot", options.plot,
                  "also write an SVG picture of the runs to FILE")
      ->type_name("FILE");
  verb.add_flag("--skip-invalid", options.skip_invalid,
                "pass over what is not a result file in a folder");
}

void add_jobs_option(CLI::App &verb, Options &options) {
  verb.add_option("--jobs,-j", options.jobs,
                  "threads, 1 to 4096 (default: one per processor)")
      ->check(whole_number(1, most_jobs))
      ->type_name("N");
}

} // namespace

void add_run_options(CLI::App &verb, Options &options) {
  // No more than a series may hold, which every verb reads.
  verb.add_option("--runs,-n", options.runs,
                  "counted runs, 1 to " + std::to_string(most_runs) +
                      " (default 30)")
      ->check(whole_number(1, most_runs))
      ->type_name("N");
  verb.add_option("--warmup,-w", options.warmup,
                  "uncounted runs first, 0 to 1000000 (default 1)")
      ->check(whole_number(0, 1000000))
      ->type_name("K");
  verb.add_option("--cpu", options.cpu, "pin the runs to processor C")
      ->check(whole_number(0, std::numeric_limits<unsigned>::max()))
      ->type_name("C");
  verb.add_option("--timeout", options.timeout,
                  "fail a run that lasts longer (default 60)")
      ->check(whole_number(1, 1000000))
      ->type_name("SECONDS");
  verb.add_option("--program", options.program,
                  "the benchmark (default: beside this tool or on PATH)")
      ->type_name("PATH");
  verb.add_option("--name", options.name,
                  "name the machine in reports (default: host name)")
      ->check(machine_name())
      ->type_name("NAME");
  verb.add_option("--output,-o", options.output, "the series file to write")
      ->required()
      ->type_name("FILE");
}

void add_show_options(CLI::App &verb, Options &options) {
  verb.add_option("series", options.inputs,
                  "series files or folders of result files")
      ->required()
      ->type_name("SERIES");
  add_picture_options(verb, options);
}

void add_compare_options(CLI::App &verb, Options &options) {
  verb.add_option("BASE", options.base,
                  "the series compared with: a series file or a folder")
      ->required()
      ->type_name("");
  verb.add_option("NEW", options.candidate,
                  "the series compared: a series file or a folder")
      ->required()
      ->type_name("");
  add_picture_options(verb, options);
  add_jobs_option(verb, options);
}

void add_rank_options(CLI::App &verb, Options &options) {
  verb.add_option("inputs", options.inputs,
                  "a series file, a fleet's folder, a folder of runs")
      ->required()
      ->type_name("INPUT");
  verb.add_option("--baseline", options.baseline,
                  "the machine to compare with (default: the first)")
      ->type_name("NAME");
  verb.add_option("--slower-by", options.slower_by,
                  "name a machine this much slower than peers (3)")
      ->check(per_cent(0, 100))
      ->type_name("PERCENT");
  verb.add_flag("--check-peers", options.check_peers,
                "exit 3 if a machine is slower than its peers");
  verb.add_option("--expect", options.expect,
                  "name the machines of FILE with no series")
      ->type_name("FILE");
  add_format_option(verb, options);
  verb.add_option("--html", options.html,
                  "also write an HTML page of the ranking to FILE")
      ->type_name("FILE");
  add_jobs_option(verb, options);
}

// Its one action yet; the verb alone says what it takes (history_verb).
void add_history_options(CLI::App &verb, Options &options) {
  CLI::App *add = verb.add_subcommand(
      "add", "Add series files to the history, each file once");
  add->add_option("HISTORY", options.history,
                  "the history's file, made if it is missing")
      ->required()
      ->type_name("");
  add->add_option("PATH", options.inputs,
                  "series files or folders of series files")
      ->required()
      ->type_name("");
}

void add_drain_plan_options(CLI::App &verb, Options &options) {
  verb.add_option("RESULTS", options.results,
                  "the folder of the nodes' series, NODE.json each")
      ->required()
      ->type_name("");
  verb.add_option("--nodes", options.nodes,
                  "the nodes and states, as sinfo --Node '%N %t'")
      ->required()
      ->type_name("FILE");
  verb.add_option("--since", options.since,
                  "the job's start: older series are left out")
      ->required()
      ->check(utc_date())
      ->type_name("TIME");
  verb.add_option("--program", options.program,
                  "leave out series that ran another program file")
      ->type_name("FILE");
  verb.add_option("--most-share", options.most_share,
                  "at most this many nodes out at once (10)")
      ->check(whole_number(0, 100))
      ->type_name("PERCENT");
  verb.add_option("--slower-by", options.slower_by,
                  "name a node this much slower than peers (3)")
      ->check(per_cent(0, 100))
      ->type_name("PERCENT");
  add_format_option(verb, options);
  add_jobs_option(verb, options);
}

} // namespace complex32dynamic_stats
