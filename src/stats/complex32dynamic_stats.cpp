// complex32dynamic-stats: runs the benchmark many times, and states what the
// figures of one series, or the difference between two, say with confidence.

#include "analysis.hpp"
#include "benchmark_search.hpp"
#include "control_characters.hpp"
#include "file_output.hpp"
#include "input_error.hpp"
#include "number_text.hpp"
#include "plot.hpp"
#include "progress.hpp"
#include "rank.hpp"
#include "rank_html.hpp"
#include "rank_output.hpp"
#include "report_output.hpp"
#include "run_process.hpp"
#include "runner.hpp"
#include "series.hpp"
#include "standard_streams.hpp"
#include "system_info.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace complex32dynamic_stats {

namespace {

constexpr const char *tool_name = "complex32dynamic-stats";

// Exit statuses.
constexpr int success = 0;
constexpr int run_failed = 1;
// A report or file that cannot be written shares the status of a failed
// run: the manual gives 1 for both.
constexpr int write_failed = 1;
constexpr int bad_input = 2;
constexpr int interrupted = 130;

struct Options {
  std::size_t runs = 30;
  std::size_t warmup = 1;
  std::optional<unsigned> cpu;
  unsigned timeout = 60;
  std::string program;
  std::string output;
  Format format = Format::text;
  std::string plot;
  std::string html;
  std::string baseline;
  bool skip_invalid = false;
  std::vector<std::string> series;
};

// One line on standard error after the lead, whatever a file or a run put
// in the message.
void print_message_line(std::string_view lead, const std::string &message) {
  std::string line = message;
  for (char &c : line)
    if (c == '\n' || c == '\r')
      c = ' ';
  line = std::string(lead) + escape_control_characters(line, false) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void print_error(const std::string &message) {
  print_message_line(std::string(tool_name) + ": ", message);
}

// A line that goes on with the message above it, indented under it.
void print_continuation(const std::string &message) {
  print_message_line("  ", message);
}

// JSON has escaped its strings already; every other format carries names
// from series files as they came.
bool write_output(const std::string &report) {
  const std::string text = escape_control_characters(report, true);
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
         std::fflush(stdout) == 0;
}

std::vector<PlotPanel> show_panels(const std::vector<SeriesReport> &reports) {
  std::vector<PlotPanel> panels(test_names.size());
  for (std::size_t test = 0; test < panels.size(); ++test) {
    panels[test].title = test_names[test];
    for (const SeriesReport &report : reports)
      panels[test].rows.push_back({"", report.series->name,
                                   rates_of(*report.series, test),
                                   report.tests[test]});
  }
  return panels;
}

std::vector<PlotPanel> compare_panels(const ComparisonReport &report) {
  std::vector<PlotPanel> panels = show_panels({report.base, report.candidate});
  for (std::size_t test = 0; test < panels.size(); ++test) {
    const TestComparison &c = report.tests[test];
    const std::string caption =
        c.verdict == Verdict::too_far_apart
            ? std::string("NEW/BASE: ") + verdict_text(c.verdict)
            : "NEW/BASE " + fixed_text(c.ratio, 3) + ", 95 % interval " +
                  ratio_interval_text(c.ratio_interval) + ", p " +
                  p_value_text(c.p_value) + ": " + verdict_text(c.verdict);
    panels[test].caption = caption;
    // Figures too far apart for a ratio have no common axis either.
    if (c.verdict != Verdict::too_far_apart)
      panels[test].reference = report.base.tests[test].median;
    panels[test].rows[0].role = "BASE";
    panels[test].rows[1].role = "NEW";
  }
  return panels;
}

// Writes the report, then the file asked for beside it, if any (a picture,
// a page): a file that cannot be written does not take the report with it.
int finish(const std::string &report, const std::string &file,
           const std::function<std::string()> &file_text) {
  const bool reported = write_output(report);
  if (!reported)
    print_error("cannot write the report to standard output");
  if (!file.empty()) {
    try {
      write_file_whole(file, file_text());
    } catch (const OutputError &error) {
      print_error(error.what());
      return write_failed;
    }
  }
  return reported ? success : write_failed;
}

// Reads a series, leaving out the files of a folder that are not result
// files and naming each on standard error, if asked to.
Series load_input(const std::string &path, const Options &options) {
  if (!options.skip_invalid)
    return load_series(path);
  std::vector<std::string> skipped;
  Series series = load_series(path, InvalidFiles::skip, &skipped);
  for (const std::string &message : skipped)
    print_error("skipped " + message);
  return series;
}

int show(const Options &options) {
  std::vector<Series> series;
  for (const std::string &path : options.series)
    series.push_back(load_input(path, options));
  std::vector<SeriesReport> reports;
  for (const Series &one : series)
    reports.push_back(describe_series(one));
  return finish(show_output(reports, options.format), options.plot,
                [&reports] { return svg_plot(show_panels(reports)); });
}

int compare(const Options &options) {
  const Series base = load_input(options.series[0], options);
  const Series candidate = load_input(options.series[1], options);
  const ComparisonReport report = compare_series(base, candidate);
  return finish(compare_output(report, options.format), options.plot,
                [&report] { return svg_plot(compare_panels(report)); });
}

int rank(const Options &options) {
  const std::vector<Series> series = load_machines(options.series);
  const std::vector<std::string> names = machine_names(series);
  std::size_t baseline = 0;
  if (!options.baseline.empty()) {
    const auto named = std::find(names.begin(), names.end(), options.baseline);
    if (named == names.end()) {
      std::string known;
      for (const std::string &name : names)
        known += (known.empty() ? "" : ", ") + name;
      throw InputError("--baseline", "no machine named \"" + options.baseline +
                                         "\" (the machines: " + known + ")");
    }
    baseline = static_cast<std::size_t>(named - names.begin());
  }
  const RankReport report = rank_machines(series, names, baseline);
  return finish(rank_output(report, options.format), options.html,
                [&report] { return rank_html(report); });
}

int run(const Options &options) {
  RunSettings settings;
  settings.runs = options.runs;
  settings.warmup = options.warmup;
  settings.cpu = options.cpu;
  settings.timeout_seconds = options.timeout;
  settings.program = options.program.empty()
                         ? find_benchmark()
                         : std::filesystem::path(options.program);
  if (settings.program.empty())
    throw InputError("complex32dynamic",
                     "not found beside this tool or on PATH; name it with "
                     "--program");
  std::error_code error;
  if (!std::filesystem::is_regular_file(settings.program, error))
    throw InputError(settings.program.string(), "no such program");
  // Each run starts in a folder of its own.
  settings.program = std::filesystem::absolute(settings.program);
  // Not after the runs, which a missing folder would waste.
  try {
    check_output_file(options.output);
  } catch (const OutputError &unwritable) {
    print_error(unwritable.what());
    return bad_input;
  }
  settings.show_progress = standard_error_is_terminal();
  settings.spare_folder =
      std::filesystem::absolute(options.output).parent_path();
  if (settings.cpu) {
    try {
      pin_to_cpu(*settings.cpu);
    } catch (const std::exception &pinning) {
      print_error(std::string("--cpu: ") + pinning.what());
      return bad_input;
    }
  }

  keep_runs_on_interrupt();
  Series series;
  try {
    series = run_series(settings);
  } catch (const RunFailure &failure) {
    print_error(failure.what());
    return run_failed;
  }
  if (series.context->interrupted && series.runs.empty()) {
    print_error("interrupted before the first run completed; " +
                options.output + " is left as it was");
    return interrupted;
  }
  try {
    write_file_whole(options.output, series_file_text(series));
  } catch (const OutputError &writing) {
    print_error(writing.what());
    return write_failed;
  }
  if (series.context->interrupted) {
    print_error("interrupted: " + std::to_string(series.runs.size()) +
                " completed runs kept in " + options.output);
    return interrupted;
  }
  const std::array<std::string, 2> finished =
      finished_lines(series.runs.size(), options.warmup, options.output);
  print_error(finished[0]);
  print_continuation(finished[1]);
  return success;
}

// The option parser's words where they speak of itself rather than of the
// command line: a missing verb, stray words, an option without its value.
std::string parse_error_text(const CLI::ParseError &error) {
  const std::string what = error.what();
  if (what == "A subcommand is required")
    return "name a verb: run, show, compare or rank";
  if (dynamic_cast<const CLI::ExtrasError *>(&error) != nullptr)
    return "not an option or argument of this verb: " +
           what.substr(what.find(": ") + 2);
  if (dynamic_cast<const CLI::ArgumentMismatch *>(&error) != nullptr) {
    const std::string name = what.substr(0, what.find(':'));
    if (name == "series")
      return "compare needs two series, BASE and NEW";
    return name + " needs a value";
  }
  return what;
}

// The format by its name; any other name is refused with the list of them,
// which the help shows after TEXT, as it did when the option held a string.
CLI::Validator format_choice() {
  const CLI::IsMember known(format_names);
  return (known & CLI::Transformer(format_names))
      .description(known.get_description());
}

void add_report_options(CLI::App &verb, Options &options) {
  verb.add_option("--format", options.format,
                  "text (an aligned table, the default), markdown, csv or "
                  "json")
      ->transform(format_choice())
      ->type_name("TEXT");
  verb.add_option("--plot", options.plot,
                  "also write a self-contained SVG picture to this file");
  verb.add_flag("--skip-invalid", options.skip_invalid,
                "leave out the files of a folder that are not result files, "
                "naming each on standard error");
}

} // namespace

} // namespace complex32dynamic_stats

// What escapes is running out of memory while the command line is set up,
// which ends the tool as std::terminate would.
// NOLINTNEXTLINE(bugprone-exception-escape)
int main(int argc, char **argv) {
  using namespace complex32dynamic_stats;
  complex32dynamic::open_standard_streams();
#ifdef SIGXFSZ
  // A file-size limit makes a write fail with EFBIG, which is reported,
  // instead of ending the tool with its temporary file left behind.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  CLI::App app("Runs complex32dynamic many times and states what its figures "
               "say, with confidence.",
               tool_name);
  app.set_version_flag("--version", STATS_VERSION);
  app.require_subcommand(1);
  // A path such as /tmp/series.json is a path, on Windows too; the verbs
  // inherit this.
  app.allow_windows_style_options(false);
  Options options;

  CLI::App *run_verb = app.add_subcommand(
      "run", "Run the benchmark many times and write a series file");
  run_verb->add_option("--runs,-n", options.runs, "counted runs (default 30)")
      ->check(CLI::Range(std::size_t{1}, std::size_t{1000000}));
  run_verb
      ->add_option("--warmup,-w", options.warmup,
                   "uncounted runs first (default 1)")
      ->check(CLI::Range(std::size_t{0}, std::size_t{1000000}));
  run_verb->add_option("--cpu", options.cpu, "pin the runs to this processor");
  run_verb
      ->add_option("--timeout", options.timeout,
                   "end a run that takes longer, and fail the series "
                   "(seconds, default 60)")
      ->check(CLI::Range(1u, 1000000u));
  run_verb->add_option("--program", options.program,
                       "the benchmark to run (default: the complex32dynamic "
                       "beside this tool, else the one on PATH)");
  run_verb
      ->add_option("--output,-o", options.output, "the series file to write")
      ->required();

  CLI::App *show_verb = app.add_subcommand(
      "show", "Summarise series: medians, their intervals, spread");
  show_verb
      ->add_option("series", options.series,
                   "series files or folders of result files")
      ->required();
  add_report_options(*show_verb, options);

  CLI::App *compare_verb = app.add_subcommand(
      "compare", "Compare series NEW with series BASE, test by test");
  compare_verb
      ->add_option("series", options.series,
                   "BASE and NEW: series files or folders of result files")
      ->required()
      ->expected(2);
  add_report_options(*compare_verb, options);

  CLI::App *rank_verb = app.add_subcommand(
      "rank", "Rank machines test by test against a baseline machine");
  rank_verb
      ->add_option("inputs", options.series,
                   "series files, folders of result files (one machine "
                   "each), or folders of series files (one machine a file)")
      ->required();
  rank_verb->add_option("--baseline", options.baseline,
                        "the machine the others are compared with (default: "
                        "the first)");
  rank_verb
      ->add_option("--format", options.format,
                   "text (aligned tables, the default), markdown, csv "
                   "or json")
      ->transform(format_choice())
      ->type_name("TEXT");
  rank_verb->add_option("--html", options.html,
                        "also write a self-contained HTML page to this file");

  // CLI11 would take an unknown verb for a stray argument.
  const std::string first_argument = argc > 1 ? argv[1] : "-";
  if (!first_argument.starts_with('-') && first_argument != "run" &&
      first_argument != "show" && first_argument != "compare" &&
      first_argument != "rank") {
    print_error("unknown verb \"" + first_argument +
                "\" (run, show, compare or rank)");
    return bad_input;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError &error) {
    // Help and the version print and succeed; anything else is one line.
    if (error.get_exit_code() == 0)
      return app.exit(error);
    print_error(parse_error_text(error));
    return bad_input;
  }

  try {
    if (run_verb->parsed())
      return run(options);
    if (show_verb->parsed())
      return show(options);
    if (rank_verb->parsed())
      return rank(options);
    return compare(options);
  } catch (const InputErrors &errors) {
    for (const std::string &message : errors.messages())
      print_error(message);
    return bad_input;
  } catch (const InputError &error) {
    print_error(error.what());
    return bad_input;
  } catch (const std::exception &error) {
    print_error(error.what());
    return run_failed;
  }
}
