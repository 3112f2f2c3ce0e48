// complex32dynamic-stats: runs the benchmark many times, and states what the
// figures of one series, or the difference between two, say with confidence.

#include "analyse/analysis.hpp"
#include "analyse/rank.hpp"
#include "files/file_output.hpp"
#include "read/input_error.hpp"
#include "read/series.hpp"
#include "report/formats.hpp"
#include "report/html_page.hpp"
#include "report/rank_output.hpp"
#include "report/svg_plot.hpp"
#include "run/benchmark_search.hpp"
#include "run/progress.hpp"
#include "run/run_process.hpp"
#include "run/runner.hpp"
#include "run/system_info.hpp"
#include "standard_streams.hpp"
#include "text/control_characters.hpp"
#include "text/number_text.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>
#include <limits>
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

// The format by its name; any other name is refused with the list of them.
// The help names them in the option's description.
CLI::Validator format_choice() {
  return (CLI::IsMember(format_names) & CLI::Transformer(format_names))
      .description("");
}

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

void add_format_option(CLI::App &verb, Options &options) {
  verb.add_option("--format", options.format,
                  "text (the default), markdown, csv or json")
      ->transform(format_choice())
      ->type_name("FORMAT");
}

void add_report_options(CLI::App &verb, Options &options) {
  add_format_option(verb, options);
  verb.add_option("--plot", options.plot,
                  "also write an SVG picture of the runs to FILE")
      ->type_name("FILE");
  verb.add_flag("--skip-invalid", options.skip_invalid,
                "pass over what is not a result file in a folder");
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
               "say.",
               tool_name);
  // Every line of the help within 80 columns: the names, then descriptions
  // of up to 52 letters.
  app.get_formatter()->column_width(28);
  app.set_version_flag("--version", STATS_VERSION);
  app.require_subcommand(1);
  // A path such as /tmp/series.json is a path, on Windows too; the verbs
  // inherit this.
  app.allow_windows_style_options(false);
  Options options;

  CLI::App *run_verb = app.add_subcommand(
      "run", "Run the benchmark many times into a series file");
  run_verb
      ->add_option("--runs,-n", options.runs,
                   "counted runs, 1 to 1000000 (default 30)")
      ->check(whole_number(1, 1000000))
      ->type_name("N");
  run_verb
      ->add_option("--warmup,-w", options.warmup,
                   "uncounted runs first, 0 to 1000000 (default 1)")
      ->check(whole_number(0, 1000000))
      ->type_name("K");
  run_verb->add_option("--cpu", options.cpu, "pin the runs to processor C")
      ->check(whole_number(0, std::numeric_limits<unsigned>::max()))
      ->type_name("C");
  run_verb
      ->add_option("--timeout", options.timeout,
                   "fail a run that lasts longer (default 60)")
      ->check(whole_number(1, 1000000))
      ->type_name("SECONDS");
  run_verb
      ->add_option("--program", options.program,
                   "the benchmark (default: beside this tool or on PATH)")
      ->type_name("PATH");
  run_verb
      ->add_option("--output,-o", options.output, "the series file to write")
      ->required()
      ->type_name("FILE");

  CLI::App *show_verb = app.add_subcommand(
      "show", "Summarise series: medians, their intervals, spread");
  show_verb
      ->add_option("series", options.series,
                   "series files or folders of result files")
      ->required()
      ->type_name("SERIES");
  add_report_options(*show_verb, options);

  CLI::App *compare_verb = app.add_subcommand(
      "compare", "Compare series NEW with series BASE, test by test");
  compare_verb
      ->add_option("series", options.series,
                   "BASE and NEW, each a series file or a folder")
      ->required()
      ->expected(2)
      ->type_name("SERIES");
  add_report_options(*compare_verb, options);

  CLI::App *rank_verb = app.add_subcommand(
      "rank", "Rank machines test by test against a baseline");
  rank_verb
      ->add_option("inputs", options.series,
                   "a series file or a folder for each machine")
      ->required()
      ->type_name("INPUT");
  rank_verb
      ->add_option("--baseline", options.baseline,
                   "the machine to compare with (default: the first)")
      ->type_name("NAME");
  add_format_option(*rank_verb, options);
  rank_verb
      ->add_option("--html", options.html,
                   "also write an HTML page of the ranking to FILE")
      ->type_name("FILE");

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
