#pragma once

// What the command line asked for: every verb's options in one place,
// each verb reading its own.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

// The threads of --jobs are limited only so that a mistyped count does not
// ask the system for millions of them.
inline constexpr unsigned most_jobs = 4096;

struct Options {
  // The tool as it was started (its argv[0]), which run's closing hint
  // names.
  std::string invoked_as;
  // run
  std::size_t runs = 30;
  std::size_t warmup = 1;
  std::optional<unsigned> cpu;
  unsigned timeout = 60;
  std::string program;
  std::string output;
  std::string name;
  // show, compare and rank
  // An index into report_formats, of a format of standard output.
  std::size_t format = 0;
  std::string plot;
  std::string html;
  std::string baseline;
  // rank: the smallest slowdown against peers named, in per cent, and
  // whether one named ends the tool with slower_than_peers.
  double slower_by = 3;
  bool check_peers = false;
  // rank: a file of the machines expected, one name a line.
  std::string expect;
  bool skip_invalid = false;
  // drain-plan: the results folder, the file of the partition's nodes and
  // their states, the job's start (as a series records its date), and the
  // most nodes out of service at once, in per cent. --program names the
  // program file the series must have run.
  std::string results;
  std::string nodes;
  std::string since;
  unsigned most_share = 10;
  // compare, rank and drain-plan: the threads of the bootstrap; unset, one for
  // each logical processor.
  std::optional<unsigned> jobs;
  // The series of show, the machines of rank.
  std::vector<std::string> inputs;
  // The two series of compare.
  std::string base;
  std::string candidate;
  // history add: the history's file, empty if no action was named; the
  // paths added are the inputs.
  std::string history;
};

} // namespace complex32dynamic_stats
