#pragma once

// The verbs of the command line, each by its name, the line the help gives
// it, its options and what it does: the parser, the help, the messages and
// the dispatch all come from this one table.

#include "command/options.hpp"

#include <span>
#include <string>

// The option parser's, which only verb_options.cpp and command_line.cpp
// read: its header alone costs more to compile than most of the tool.
namespace CLI {
class App;
} // namespace CLI

namespace complex32dynamic_stats {

struct Verb {
  const char *name;
  const char *summary;
  void (*add_options)(CLI::App &verb, Options &options);
  // Returns the exit status; throws InputError for input it cannot use.
  int (*run)(const Options &options);
};

// In the order the help lists them.
extern const std::span<const Verb> verbs;

// "run, show, compare, rank, history or drain-plan".
std::string verb_names_text();

// Each verb's options and body.
void add_run_options(CLI::App &verb, Options &options);
int run_series_verb(const Options &options);
void add_show_options(CLI::App &verb, Options &options);
int show_verb(const Options &options);
void add_compare_options(CLI::App &verb, Options &options);
int compare_verb(const Options &options);
void add_rank_options(CLI::App &verb, Options &options);
int rank_verb(const Options &options);
// A build without SQLite has the verb too, which says so.
void add_history_options(CLI::App &verb, Options &options);
int history_verb(const Options &options);
void add_drain_plan_options(CLI::App &verb, Options &options);
int drain_plan_verb(const Options &options);

} // namespace complex32dynamic_stats
