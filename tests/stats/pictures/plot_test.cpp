// How the picture names its series: short, told apart, and whole characters.

#include <gtest/gtest.h>

#include "pictures/labels.hpp"

#include <string>
#include <vector>

namespace complex32dynamic_stats {

namespace {

TEST(DistinctLabels, KeepWhatTellsTheSeriesApart) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {{"gcc-build/series.json", "clang-build/series.json"},
       {"gcc-build", "clang-build"}},
      {{"docs/stats-example/gcc.json", "docs/stats-example/clang.json"},
       {"gcc.json", "clang.json"}},
      {{"old-fleet/", "new-fleet/"}, {"old-fleet", "new-fleet"}},
      {{"C:\\fleet\\old", "C:\\fleet\\new"}, {"old", "new"}},
      {{"a/x.json", "b/c/x.json"}, {"a", "b/c"}},
      {{"runs/a/x.json", "runs/b/x.json", "runs/c.json"},
       {"a/x.json", "b/x.json", "c.json"}},
      // The same series twice, and one alone, keep their file's name.
      {{"one/s.json", "one/s.json"}, {"s.json", "s.json"}},
      {{"/tmp/base.json"}, {"base.json"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.names.front());
    EXPECT_EQ(distinct_labels(c.names), c.labels);
  }
}

TEST(Shortened, CutsBetweenCharactersAndKeepsTheEnd) {
  EXPECT_EQ(shortened("short.json", 10), "short.json");
  EXPECT_EQ(shortened("abcdefghijkl", 10), "...fghijkl");
  // Two bytes a letter: the cut falls on a letter's first byte, whatever
  // the count of bytes.
  std::string accented = "a";
  for (int k = 0; k < 12; ++k)
    accented += "\xc3\xa9";
  accented += "x.json";
  EXPECT_EQ(shortened(accented, 11), "...\xc3\xa9\xc3\xa9x.json");
  EXPECT_EQ(shortened(accented, 10), "...\xc3\xa9x.json");
}

} // namespace

} // namespace complex32dynamic_stats
