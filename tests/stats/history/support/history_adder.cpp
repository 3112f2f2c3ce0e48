// Adds series files to a history, one after the other, as history add
// does, and says after each one that it is done: "added PATH" or "there
// PATH" on its own line, flushed at once, so that a test that kills it
// knows which adds finished. Ends with "done"; a failure ends it with its
// message on standard error and status 1.
//
// Usage: stats_history_adder HISTORY FILE...

#include "history/history.hpp"
#include "history/ingest.hpp"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char **argv) {
  using namespace complex32dynamic_stats;
  if (argc < 2) {
    std::fputs("usage: stats_history_adder HISTORY FILE...\n", stderr);
    return 2;
  }
  try {
    const History history(argv[1], Missing::create);
    for (int k = 2; k < argc; ++k) {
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
