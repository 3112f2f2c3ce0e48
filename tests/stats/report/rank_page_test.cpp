// rank's page end to end: self-contained, with every machine and test,
// saying at a glance what to act on, and naming a machine slower than its
// peers once, whatever its script.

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

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

using Rank = StatsTool;

// A name beyond ASCII is isolated on the page; the line of a machine
// slower than its peers still names it once, as the link to its row.
TEST_F(Rank, PageNamesAMachineSlowerThanItsPeersOnceWhateverItsScript) {
  const std::string name = "l\xc3\xa4"
                           "b4";
  write("fleet/lab1.json", series_of("lab1", 0.00100, 30));
  write("fleet/lab2.json", series_of("lab2", 0.00101, 30));
  write("fleet/lab3.json", series_of("lab3", 0.00100, 30));
  write("fleet/lab4.json", series_of(name, 0.00125, 30));
  // A smallest slowdown with a decimal point is as good as a whole one.
  ASSERT_EQ(
      stats({"rank", "--slower-by", "2.5", "--html", "rank.html", "fleet"})
          .exit_code,
      0);
  const std::string page = read("rank.html");
  ASSERT_THAT(page, HasSubstr("<li><a href=\"#machine-3\">"));
  const std::size_t line = page.find("<li><a href=\"#machine-3\">");
  const std::string item = page.substr(line, page.find("</li>", line) - line);
  EXPECT_THAT(item, HasSubstr("</a>: 0.8"));
  EXPECT_EQ(item.find(name), item.rfind(name)) << item;
}

// The page reads at a glance: its first lines say how many machines are
// slower than their peers and name the first; each band of a picture has
// its verdict's colour; the machines marked are listed under the picture,
// however close their rows lie; an option stays on one line.
TEST_F(Rank, PageSaysAtAGlanceWhatToActOn) {
  write("fleet/lab1.json", series_of("lab1", 0.00100, 30));
  write("fleet/lab2.json", series_of("lab2", 0.00098, 30));
  write("fleet/lab3.json", series_of("lab3", 0.00100, 30));
  write("fleet/lab4.json", series_of("lab4", 0.00125, 30));
  ASSERT_EQ(stats({"rank", "--html", "rank.html", "fleet"}).exit_code, 0);
  const std::string page = read("rank.html");
  ASSERT_THAT(page, HasSubstr("<p class=\"facts\">"));
  const std::size_t facts = page.find("<p class=\"facts\">");
  EXPECT_THAT(page.substr(facts, page.find("</p>", facts) - facts),
              HasSubstr("1 machine is slower than its peers: <a "
                        "href=\"#machine-3\">"))
      << page;
  for (const char *band : {"<rect class=\"base\"", "<rect class=\"faster\"",
                           "<rect class=\"slower\""})
    EXPECT_THAT(page, HasSubstr(band));
  EXPECT_THAT(page, Not(HasSubstr("<rect class=\"other\"")));
  EXPECT_THAT(page,
              HasSubstr("slower than its peers: <a href=\"#machine-3\">"));
  EXPECT_THAT(page, HasSubstr("<span class=\"option\">--slower-by</span>"));
}

TEST_F(Rank, PageIsSelfContainedWithEveryMachineAndTest) {
  write("fleet/alpha.json", series_of("alpha", 0.0010));
  write("fleet/beta.json", series_of("beta<&>", 0.0008, 5));
  const ChildResult result =
      stats({"rank", "--html", "rank.html", "--baseline", "beta<&>", "fleet"});
  ASSERT_EQ(result.exit_code, 0) << result.error;
  const std::string page = read("rank.html");
  EXPECT_THAT(page, StartsWith("<!DOCTYPE html>"));
  for (const char *outside : {"<script", "src=", "url(", "@import", "<link"})
    EXPECT_THAT(page, Not(HasSubstr(outside)));
  // Links lead only to the page's own anchors.
  EXPECT_EQ(occurrences(page, "href="), occurrences(page, "href=\"#"));
  for (const char *text :
       {"Overall, fastest first", "integer, fastest first",
        "float, fastest first", "dna, fastest first", "<bdi>alpha</bdi>",
        "<bdi>beta&lt;&amp;&gt;</bdi>", "beta&lt;&amp;&gt;</tspan> (baseline)",
        "only 5 runs"})
    EXPECT_THAT(page, HasSubstr(text));
  EXPECT_THAT(page, Not(HasSubstr("beta<&>"))) << "escaped";
  EXPECT_EQ(occurrences(page, "<svg"), 4u);
}

} // namespace

} // namespace complex32dynamic_stats
