#pragma once

// A series: the figures of many runs of the benchmark and what is known of
// where they came from. It is read from a series file that `run` wrote, or
// from a folder of result files gathered by other means.

#include "model/figures.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

inline constexpr int series_format_version = 1;

// The most counted runs that `run` does, and so the most a series may hold:
// far beyond what a median needs, and what compare and rank analyse in a
// minute or two.
inline constexpr std::size_t most_runs = 100000;

// The longest a series file's strings may be, in bytes: a program's path
// may be as long as Linux allows one; a host name, a processor's name and
// the rest are far shorter.
inline constexpr std::size_t longest_path_field = 4096;
inline constexpr std::size_t longest_text_field = 256;

// Far beyond any real series: most_runs take less than 40 MB.
inline constexpr std::size_t largest_series_file = 64u << 20;

// What is known of a machine; empty strings and zero counts are unknown.
struct Machine {
  std::string cpu;
  unsigned logical_processors = 0;
  std::string os;
  std::string os_version;
  std::string c_library;
  std::string c_library_version;
  // The Linux CPU frequency governor of the processor that ran the series.
  std::string cpu_governor;
  // The name the machine gives itself: uname's nodename, or the computer
  // name on Windows. Series written before it was recorded have none.
  std::string host_name;
  // The name the user gave the machine (run --name), such as the name of
  // its host in an inventory; empty if none.
  std::string name;
};

struct SeriesContext {
  Machine machine;
  std::string program_path;
  std::string program_sha256;
  std::string tool_version;
  // When the series started, in UTC, as 2026-12-15T10:20:00Z.
  std::string date;
  std::size_t runs_requested = 0;
  std::size_t warmup = 0;
  std::optional<unsigned> pinned_cpu;
  // Ctrl+C ended the series before its last run.
  bool interrupted = false;
};

struct Series {
  // The path the series was read from, as the user gave it.
  std::string name;
  // None for a folder of result files.
  std::optional<SeriesContext> context;
  std::vector<RunFigures> runs;
};

} // namespace complex32dynamic_stats
