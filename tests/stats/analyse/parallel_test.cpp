// The threads of rank and compare: one job or two give the same bytes in
// every format, the page and the picture too.

#include "support/machine_series.hpp"
#include "support/stats_tool.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

using namespace test_support;

namespace {

using Rank = StatsTool;

TEST_F(Rank, OneJobOrTwoGiveTheSameBytes) {
  // Machines of different speeds and counts of runs, so that each
  // comparison draws its own resamples; two threads take them in an order
  // that varies from run to run.
  std::vector<std::string> machines;
  for (int machine = 0; machine < 7; ++machine) {
    const std::string name =
        std::string("m") + std::to_string(machine) + ".json";
    write(name, series_of(name, 0.001 * (1 + 0.01 * (machine % 4)),
                          5 + 9 * static_cast<std::size_t>(machine)));
    machines.push_back(name);
  }
  auto output_of = [this](std::vector<std::string> arguments, const char *jobs,
                          const std::string &file) {
    arguments.insert(arguments.begin() + 1, {"--jobs", jobs});
    const ChildResult result = stats(arguments);
    EXPECT_EQ(result.exit_code, 0) << result.error;
    return result.output + "\n--- file ---\n" + read(file);
  };
  for (const char *format : {"text", "markdown", "csv", "json"}) {
    SCOPED_TRACE(format);
    std::vector<std::string> rank = {"rank", "--format", format, "--html",
                                     "rank.html"};
    rank.insert(rank.end(), machines.begin(), machines.end());
    EXPECT_EQ(output_of(rank, "1", "rank.html"),
              output_of(rank, "2", "rank.html"));
    const std::vector<std::string> compare = {"compare", "--format", format,
                                              "--plot",  "plot.svg", "m2.json",
                                              "m6.json"};
    EXPECT_EQ(output_of(compare, "1", "plot.svg"),
              output_of(compare, "2", "plot.svg"));
  }
}

} // namespace

} // namespace complex32dynamic_stats
