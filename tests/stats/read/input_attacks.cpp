// Inputs that would break the reading of series: a FIFO, a value too long,
// a file too large, one cut short, a folder that holds a folder, a FIFO and
// a link to itself. Each is refused, or left out of a ranking, with one line
// that names it.

#include "support/hostile.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#ifndef _WIN32

namespace complex32dynamic_stats::hostile {

namespace {

// A fleet's folder of two honest series, pc1's and pc2's, and what else the
// attack puts there.
fs::path fleet_of_two(const Hostile &test) {
  const fs::path fleet = test.root() / "fleet";
  fs::create_directory(fleet);
  write_series_of_host(test, "fleet/pc1.json", "pc1");
  write_series_of_host(test, "fleet/pc2.json", "pc2");
  return fleet;
}

// rank's lines on standard error for the files of fleet/ that it left out
// as no series, in the order of their names.
std::string not_series_lines(const std::vector<std::string> &files) {
  std::string lines;
  for (const std::string &file : files)
    lines += (lines.empty() ? "" : "\ncomplex32dynamic-stats: ") +
             std::string("left out fleet/") + file +
             ": not a series file (a series file is JSON, an object)";
  return lines;
}

void expect_the_two_ranked(const std::string &output) {
  EXPECT_THAT(output, testing::HasSubstr("pc1 = fleet/pc1.json"));
  EXPECT_THAT(output, testing::HasSubstr("pc2 = fleet/pc2.json"));
}

} // namespace

std::vector<Attack> input_attacks() {
  using testing::HasSubstr;
  return {
      {.name = "a FIFO given as a series, with nothing writing it",
       .plant =
           [](const Hostile &test) {
             if (mkfifo((test.root() / "fifo").c_str(), 0666) != 0)
               throw std::system_error(errno, std::system_category(), "mkfifo");
             return std::vector<std::string>{"show", "fifo"};
           },
       .exit_code = 2,
       .message = "fifo: not a regular file"},
      {.name = "a host name of a megabyte",
       .plant =
           [](const Hostile &test) {
             return rank_of_host(test, std::string(1u << 20, 'h'));
           },
       .exit_code = 2,
       .message = "host.json: not a series file: it holds a value longer "
                  "than 65536 bytes"},
      {.name = "a series file of a gigabyte",
       .plant =
           [](const Hostile &test) {
             // Sparse: it takes no room, but would take a gigabyte to read.
             std::ofstream(test.root() / "huge.json") << "{";
             fs::resize_file(test.root() / "huge.json", 1u << 30);
             return std::vector<std::string>{"show", "huge.json"};
           },
       .exit_code = 2,
       .message = "huge.json: not a series file: larger than 64 MiB"},
      {.name = "a series cut short, as by an interrupted copy",
       .plant =
           [](const Hostile &test) {
             fs::create_directory(test.root() / "results");
             const std::string whole = compact_series(6);
             std::ofstream(test.root() / "results" / "cut.json")
                 << whole.substr(0, whole.size() / 2);
             write_series_of_host(test, "results/whole.json", "whole");
             return std::vector<std::string>{"rank", "base", "results"};
           },
       // The others are ranked; the status says one was left out.
       .exit_code = 4,
       .message = "left out results/cut.json: not a series file: it ends "
                  "before its end: was the play interrupted?",
       .check_output =
           [](const std::string &output) {
             EXPECT_THAT(output,
                         HasSubstr("left out, not ranked: results/cut.json"));
           }},
      {.name = "a folder of series files with a folder, a FIFO and a link to "
               "itself",
       .plant =
           [](const Hostile &test) {
             const fs::path fleet = test.root() / "fleet";
             fs::create_directories(fleet / "lab");
             write_series_of_host(test, "fleet/pc1.json", "pc1");
             write_series_of_host(test, "fleet/lab/pc7.json", "pc7");
             if (mkfifo((fleet / "fifo").c_str(), 0666) != 0)
               throw std::system_error(errno, std::system_category(), "mkfifo");
             fs::create_symlink("loop", fleet / "loop");
             return std::vector<std::string>{"rank", "base", "fleet"};
           },
       .exit_code = 4,
       .message = "left out fleet/lab: a folder, whose files are read only if "
                  "named\n"
                  "complex32dynamic-stats: left out fleet/fifo: not a regular "
                  "file\n"
                  "complex32dynamic-stats: left out fleet/loop: cannot be "
                  "read: Too many levels of symbolic links",
       .check_output =
           [](const std::string &output) {
             EXPECT_THAT(output, HasSubstr("pc1"));
           }},
      {.name = "files that are not series among a fleet's: an empty series, "
               "a note, a sparse gigabyte of zeros, a result file",
       .plant =
           [](const Hostile &test) {
             const fs::path fleet = fleet_of_two(test);
             std::ofstream(fleet / "empty.json");
             std::ofstream(fleet / "README") << "the fleet's results\n";
             std::ofstream(fleet / "zeros");
             fs::resize_file(fleet / "zeros", 1u << 30);
             std::ofstream(fleet / "run.txt")
                 << test_support::result_file_with(0.001, 0.001, 0.001);
             return std::vector<std::string>{"rank", "base", "fleet"};
           },
       // The honest series are ranked; each stray file is named.
       .exit_code = 4,
       .message =
           not_series_lines({"README", "empty.json", "run.txt", "zeros"}),
       .check_output = expect_the_two_ranked},
      {.name = "more result files than series in a fleet's folder",
       .plant =
           [](const Hostile &test) {
             const fs::path fleet = fleet_of_two(test);
             for (const char *name : {"a.txt", "b.txt", "c.json"})
               std::ofstream(fleet / name)
                   << test_support::result_file_with(0.001, 0.001, 0.001);
             return std::vector<std::string>{"rank", "fleet"};
           },
       // rank reads a folder of series whatever else it holds.
       .exit_code = 4,
       .message = not_series_lines({"a.txt", "b.txt", "c.json"}),
       .check_output = expect_the_two_ranked},
      {.name = "a file named after a machine, beside the machine's series",
       .plant =
           [](const Hostile &test) {
             fs::create_directory(test.root() / "fleet");
             // It records no name, so it would go by its file's: lab1,
             // which comes before lab1.json.
             write_series_of_host(test, "fleet/lab1", "");
             write_series_of_host(test, "fleet/lab1.json", "lab1");
             return std::vector<std::string>{"rank", "fleet"};
           },
       .check_output =
           [](const std::string &output) {
             EXPECT_THAT(output, HasSubstr("lab1 = fleet/lab1.json"));
             EXPECT_THAT(output, HasSubstr("lab1#2 = fleet/lab1:"));
           }},
      {.name = "a series whose rate is not the one its seconds give",
       .plant =
           [](const Hostile &test) {
             std::string text = compact_series(6);
             text.replace(text.find("32.768"), 6, "65.536");
             std::ofstream(test.root() / "made.json") << text;
             return std::vector<std::string>{"show", "made.json"};
           },
       .exit_code = 2,
       .message = "made.json: not a series file: results[0].integer.rate "
                  "disagrees with its seconds (a rate is 32768 iterations "
                  "over them, in millions a second)"},
  };
}

} // namespace complex32dynamic_stats::hostile

#endif
