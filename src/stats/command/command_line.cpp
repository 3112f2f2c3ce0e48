#include "command/command_line.hpp"

#include "command/messages.hpp"
#include "command/options.hpp"
#include "command/verbs.hpp"
#include "errors/input_error.hpp"

#include <CLI/CLI.hpp>

#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace complex32dynamic_stats {

namespace {

// The option parser's words where they speak of itself rather than of the
// command line: a missing verb, stray words, an option without its value.
std::string parse_error_text(const CLI::ParseError &error) {
  const std::string what = error.what();
  if (what == "A subcommand is required")
    return "name a verb: " + verb_names_text();
  if (dynamic_cast<const CLI::ExtrasError *>(&error) != nullptr)
    return "not an option or argument of this verb: " +
           what.substr(what.find(": ") + 2);
  if (dynamic_cast<const CLI::ArgumentMismatch *>(&error) != nullptr)
    return what.substr(0, what.find(':')) + " needs a value";
  if (dynamic_cast<const CLI::RequiredError *>(&error) != nullptr &&
      (what.starts_with("BASE ") || what.starts_with("NEW ")))
    return "compare needs two series, BASE and NEW";
  return what;
}

bool is_verb(const std::string &word) {
  for (const Verb &verb : verbs)
    if (word == verb.name)
      return true;
  return false;
}

using VerbParsers = std::vector<std::pair<CLI::App *, const Verb *>>;

// Runs the verb parsed; what it cannot use is told on standard error.
int run_parsed_verb(const VerbParsers &parsers, const Options &options) {
  try {
    for (const auto &[parser, verb] : parsers)
      if (parser->parsed())
        return verb->run(options);
    // A verb is required, so the parser has stopped before here.
    return bad_input;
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

} // namespace

int run_command_line(int argc, char **argv) {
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
  options.invoked_as = argc > 0 && argv[0] != nullptr && *argv[0] != '\0'
                           ? argv[0]
                           : std::string(tool_name);
  VerbParsers parsers;
  for (const Verb &verb : verbs) {
    CLI::App *parser = app.add_subcommand(verb.name, verb.summary);
    verb.add_options(*parser, options);
    parsers.emplace_back(parser, &verb);
  }

  // CLI11 would take an unknown verb for a stray argument.
  const std::string first_argument = argc > 1 ? argv[1] : "-";
  if (!first_argument.starts_with('-') && !is_verb(first_argument)) {
    print_error("unknown verb \"" + first_argument + "\" (" +
                verb_names_text() + ")");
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

  return run_parsed_verb(parsers, options);
}

} // namespace complex32dynamic_stats
