// Adds series files to a history, one after the other, as history add
// does, and says after each one that it is done: "added PATH" or "there
// PATH" on its own line, flushed at once, so that a test that kills it
// knows which adds finished. Ends with "done"; a failure ends it with its
// message on standard error and status 1. With --start-when, it waits for
// the file GO to exist first (ten seconds at most), so that a test can
// start several at the same moment.
//
// Usage: stats_history_adder [--start-when GO] HISTORY FILE...

#include "history/history.hpp"
#include "history/ingest.hpp"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>

int main(int argc, char **argv) {
  using namespace complex32dynamic_stats;
  int first = 1;
  if (argc > 2 && std::strcmp(argv[1], "--start-when") == 0) {
    for (int look = 0; look < 100000 && !std::filesystem::exists(argv[2]);
         ++look)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    first = 3;
  }
  if (argc < first + 1) {
    std::fputs("usage: stats_history_adder [--start-when GO] HISTORY "
               "FILE...\n",
               stderr);
    return 2;
  }
  try {
    const History history(argv[first], Missing::create);
    for (int k = first + 1; k < argc; ++k) {
      const Added added =
          add_series_file(history, argv[k], "2027-01-03T12:00:00Z");
      const std::string line = (added == Added::added ? "added " : "there ") +
                               std::string(argv[k]) + "\n";
      std::fputs(line.c_str(), stdout);
      std::fflush(stdout);
    }
  } catch (const std::exception &error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  std::fputs("done\n", stdout);
  return 0;
}
