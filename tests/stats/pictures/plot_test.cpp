// How the pictures name their series and machines: short, told apart, and
// whole characters.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pictures/interval_picture.hpp"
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

// rank's picture names a machine whole up to 40 characters; a longer name
// keeps its last 37 after "...".
TEST(IntervalPicture, NamesARowWholeUpToFortyCharacters) {
  const std::string forty = "rack11-chassis04-blade02.example.org-n23";
  const struct {
    const char *what;
    std::string name;
    std::string shown;
  } cases[] = {
      {"40 characters, whole", forty, forty},
      {"41 characters, cut", forty + "4",
       "...11-chassis04-blade02.example.org-n234"},
  };
  IntervalPicture picture;
  for (const auto &one : cases) {
    PictureRow row;
    row.name = one.name;
    row.value = 1;
    row.interval = {0.9, 1.1};
    picture.rows.push_back(row);
  }
  const std::string svg = interval_picture(picture);
  for (const auto &one : cases)
    EXPECT_THAT(svg, testing::HasSubstr("<tspan class=\"name\">" + one.shown +
                                        "</tspan>"))
        << one.what;
}

} // namespace

} // namespace complex32dynamic_stats
