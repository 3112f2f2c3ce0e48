#pragma once

// A series: the figures of many runs of the benchmark and what is known of
// where they came from. It is read from a series file that `run` wrote, or
// from a folder of result files gathered by other means.

#include "read/result_file.hpp"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace complex32dynamic_stats {

inline constexpr int series_format_version = 1;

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

std::string series_file_text(const Series &series);

// Reads a series file; anything but a whole series file of a known format
// version throws an InputError naming the file, and the line where there
// is one.
Series parse_series_file(std::string_view text, const std::string &file_name);

// Reads and parses the series file at the path, which names it.
Series read_series_file(const std::string &path);

} // namespace complex32dynamic_stats
