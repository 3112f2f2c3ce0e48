// What a history costs: a fleet of a thousand machines, a series of 30 runs
// each, added as history add adds them (each series file read, checked and
// added in a transaction of its own, flushed to the disk), then the file's
// size for each series and what reading it back takes. Not a timed test:
// the wall-clock time of each step, once, on the folder's file system.
//
// Usage: history_bench [FOLDER] [MACHINES]
// FOLDER holds the fleet's series files and the history for the run, in a
// new folder removed at the end (default: the system's temporary folder);
// MACHINES is 1000 by default.

#include "history/history.hpp"
#include "history/ingest.hpp"
#include "history/read_back.hpp"
#include "history/retention.hpp"
#include "read/series_writer.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t runs_a_series = 30;

// A series as run writes it on a machine of the fleet: its context whole,
// its runs scattered by a few per cent as real ones are.
Series fleet_series(std::size_t machine, std::mt19937 &random) {
  std::normal_distribution<double> noise(1.0, 0.02);
  Series series;
  SeriesContext &context = series.context.emplace();
  const std::string name = "node" + std::to_string(machine);
  context.machine = {.cpu = "Some CPU @ 3.00GHz",
                     .logical_processors = 64,
                     .os = "Linux",
                     .os_version = "6.1.0-28-amd64",
                     .c_library = "glibc",
                     .c_library_version = "2.36",
                     .cpu_governor = "performance",
                     .host_name = name + ".cluster.example.org",
                     .name = name};
  context.program_path = "/opt/complex32dynamic/bin/complex32dynamic";
  context.program_sha256 = std::string(64, 'c');
  context.tool_version = "1.0.0";
  context.date = "2026-12-17T19:47:24Z";
  context.runs_requested = runs_a_series;
  context.warmup = 1;
  for (std::size_t run = 0; run < runs_a_series; ++run) {
    RunFigures figures;
    for (TestFigures &test : figures) {
      test.seconds = 0.005 * noise(random);
      test.rate = 0.032768 / test.seconds;
    }
    series.runs.push_back(figures);
  }
  return series;
}

double seconds_of(const std::function<void()> &step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
      .count();
}

void report(const char *step, double seconds, std::size_t count) {
  std::printf("%-44s %8.3f s  %8.3f ms a series\n", step, seconds,
              1000 * seconds / static_cast<double>(count));
}

void run(const fs::path &folder, std::size_t machines) {
  std::mt19937 random(20270103);
  std::vector<std::string> files;
  std::uintmax_t file_bytes = 0;
  for (std::size_t machine = 0; machine < machines; ++machine) {
    const fs::path file = folder / ("node" + std::to_string(machine) + ".json");
    std::ofstream(file, std::ios::binary)
        << series_file_text(fleet_series(machine, random));
    files.push_back(file.string());
    file_bytes += fs::file_size(file);
  }
  const std::string path = (folder / "history.sqlite").string();
  const std::string now = "2027-01-03T12:00:00Z";
  report("add every series, each its own transaction", seconds_of([&] {
           const History history(path, Missing::create);
           for (const std::string &file : files)
             add_series_file(history, file, now);
         }),
         machines);
  const auto history_bytes = static_cast<double>(fs::file_size(path));
  const auto count = static_cast<double>(machines);
  std::printf("%-44s %8.0f bytes a series (its file: %.0f)\n",
              "the history's file, closed", history_bytes / count,
              static_cast<double>(file_bytes) / count);

  report("open (quick_check included)",
         seconds_of([&] { const History history(path, Missing::refuse); }),
         machines);
  const History history(path, Missing::refuse);
  for (const char *check : {"PRAGMA quick_check", "PRAGMA integrity_check"})
    report(check, seconds_of([&] { single_text(history.connection(), check); }),
           machines);
  report("add every series again, all already there", seconds_of([&] {
           for (const std::string &file : files)
             add_series_file(history, file, now);
         }),
         machines);
  std::size_t read = 0;
  report("read back every machine's series", seconds_of([&] {
           for (const std::string &machine : history_machines(history))
             read += machine_series(history, machine).size();
         }),
         machines);
  if (read != machines)
    throw std::runtime_error("read back " + std::to_string(read) + " series");
  report("drop every series, one transaction",
         seconds_of([&] { drop_series_before(history, "2027-01-01"); }),
         machines);
}

} // namespace

} // namespace complex32dynamic_stats

int main(int argc, char **argv) {
  namespace fs = std::filesystem;
  try {
    const fs::path base =
        argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    const std::size_t machines =
        argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1000;
    if (machines == 0)
      throw std::runtime_error("MACHINES must be a count above 0");
    const fs::path folder =
        base / ("history_bench." + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    try {
      complex32dynamic_stats::run(folder, machines);
    } catch (...) {
      fs::remove_all(folder);
      throw;
    }
    fs::remove_all(folder);
  } catch (const std::exception &error) {
    std::fprintf(stderr, "history_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
