// Inputs at or past the reader's limits: millions of names, runs, brackets,
// spaces or arrays, a number of megabytes, a folder of more names than a
// series has runs. Each is refused within a bounded memory, or read whole.

#include "support/hostile.hpp"

#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32

namespace complex32dynamic_stats::hostile {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_sanitizer = true;
#elif defined(__has_feature)
constexpr bool address_sanitizer = __has_feature(address_sanitizer);
#else
constexpr bool address_sanitizer = false;
#endif

// Starts the tool in an address space of 384 MiB, about four times what a
// real series of 100000 runs takes to read: a file within the size cap
// must be refused within it, not by running out of memory. The sanitizer
// reserves terabytes of address space, and an emulator the whole of the
// guest's, so there the tool runs without the cap, for the messages alone.
ChildResult run_in_bounded_memory(const Hostile &test,
                                  const std::vector<std::string> &arguments) {
  ChildSpec spec = test.spec(arguments);
  if (!address_sanitizer && launcher.empty())
    spec.command.insert(
        spec.command.begin(),
        {"prlimit", std::string("--as=") + std::to_string(384u << 20)});
  return run_child(spec, "");
}

// A series file of the few runs of compact_series in which PLACE, such as
// "results" or "machine", holds TEXT as its value.
std::string series_holding(const std::string &place, const std::string &text) {
  std::string series = compact_series(3);
  const std::string member = "\"" + place + "\":";
  const std::size_t start = series.find(member) + member.size();
  const std::size_t end =
      place == "results" ? series.rfind(']') + 1 : series.find('}', start) + 1;
  return series.replace(start, end - start, text);
}

} // namespace

std::vector<Attack> large_input_attacks() {
  return {
      {.name = "a million names in a series file",
       .plant =
           [](const Hostile &test) {
             std::string names;
             for (std::size_t k = 0; k < 1000000; ++k)
               names += "\"k" + std::to_string(k) + "\":0,";
             std::ofstream(test.root() / "keys.json")
                 << compact_series(6, names);
             return std::vector<std::string>{"show", "keys.json"};
           }},
      {.name = "more runs in a series than run does",
       .plant =
           [](const Hostile &test) {
             std::ofstream(test.root() / "long.json") << compact_series(100001);
             return std::vector<std::string>{"show", "long.json"};
           },
       .exit_code = 2,
       .message = "long.json: not a series file: results holds more than "
                  "the 100000 runs that run does"},
      // Each of these took gigabytes of memory to refuse, as the parser
      // built what the file held before its shape was checked, or kept
      // every byte read between two values for its message.
      {.name = "a run of brackets nested 64 MiB deep",
       .plant =
           [](const Hostile &test) {
             std::ofstream(test.root() / "nested.json")
                 << series_holding("results", std::string(64u << 20, '['))
                        .substr(0, 64u << 20);
             return std::vector<std::string>{"show", "nested.json"};
           },
       .exit_code = 2,
       .message = "nested.json: not a series file: it holds more than 65536 "
                  "brackets, commas and spaces in a row",
       .act = run_in_bounded_memory},
      {.name = "white space of 60 MiB before a broken byte",
       .plant =
           [](const Hostile &test) {
             std::ofstream(test.root() / "spaces.json")
                 << "{\"format_version\":1," << std::string(60u << 20, '\n')
                 << "x}";
             return std::vector<std::string>{"show", "spaces.json"};
           },
       .exit_code = 2,
       .message = "spaces.json: not a series file: it holds more than 65536 "
                  "brackets, commas and spaces in a row",
       .act = run_in_bounded_memory},
      {.name = "a number of 63 MiB",
       .plant =
           [](const Hostile &test) {
             std::ofstream(test.root() / "number.json") << series_holding(
                 "machine", std::string("{\"logical_processors\":") +
                                std::string(63u << 20, '9') + "}");
             return std::vector<std::string>{"show", "number.json"};
           },
       .exit_code = 2,
       .message = "number.json: not a series file: it holds a value longer "
                  "than 65536 bytes",
       .act = run_in_bounded_memory},
      {.name = "fifteen million arrays where a processor's name belongs",
       .plant =
           [](const Hostile &test) {
             std::string arrays = "[";
             for (std::size_t k = 0; k < (15u << 20) - 1; ++k)
               arrays += "[1],";
             std::ofstream(test.root() / "arrays.json")
                 << series_holding("machine", "{\"cpu\":" + arrays + "[1]]}");
             return std::vector<std::string>{"show", "arrays.json"};
           },
       .exit_code = 2,
       .message = "arrays.json: not a series file: machine.cpu is not a "
                  "string",
       .act = run_in_bounded_memory},
      {.name = "seven million runs of a member not read",
       .plant =
           [](const Hostile &test) {
             std::string runs = "[";
             for (std::size_t k = 0; k < (7u << 20) - 1; ++k)
               runs += "{\"a\":1},";
             std::ofstream(test.root() / "runs.json")
                 << series_holding("results", runs + "{\"a\":1}]");
             return std::vector<std::string>{"show", "runs.json"};
           },
       .exit_code = 2,
       .message = "runs.json: not a series file: results holds more than the "
                  "100000 runs that run does",
       .act = run_in_bounded_memory},
      {.name = "a folder of more names than a series has runs",
       .plant =
           [](const Hostile &test) {
             // Empty: what counts is that the folder is not listed whole.
             const fs::path runs = test.root() / "runs";
             fs::create_directory(runs);
             for (int file = 0; file <= 100000; ++file)
               std::ofstream(runs / (std::to_string(file) + ".txt"));
             return std::vector<std::string>{"show", "runs"};
           },
       .exit_code = 2,
       .message = "runs: holds more than 100000 names: a folder holds at most "
                  "as many result files as a series holds runs"},
  };
}

} // namespace complex32dynamic_stats::hostile

#endif
