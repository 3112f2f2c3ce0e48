// The pictures of show and compare end to end: well-formed, self-contained,
// their series named apart in whole characters, far runs counted at the
// edge of one axis, and a picture that cannot be written costs no report.

#include "support/report_inputs.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

using namespace test_support;

namespace {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// Every kind of picture the tool draws, parsed by xmllint: the plain ones,
// long names cut in whole characters, names that XML must escape, and a run
// beyond the axis.
TEST_F(Reports, PicturesAreWellFormedXml) {
#ifdef _WIN32
  GTEST_SKIP() << "xmllint does not run under Windows: the pictures are not "
                  "parsed as XML";
#else
  const std::filesystem::path xmllint = "/usr/bin/xmllint";
  if (!std::filesystem::exists(xmllint))
    GTEST_SKIP() << "xmllint (libxml2-utils) is missing: the pictures are not "
                    "parsed as XML";
  write("gcc-build/series.json", long_winded_series("P", 1e-3));
  write("clang-build/series.json", long_winded_series("P", 8e-4));
  write(accented_name(), long_winded_series("P", 9e-4));
  write_result_folder("R&D <\"fast\">", 12, 0.00090, 0.00001);
  write_result_folder("cold", 12, 0.00080, 0.00001);
  write("cold/run-cold.txt", result_file_with(0.008, 0.016, 0.004));
  const std::vector<std::vector<std::string>> calls = {
      {"show", "--plot", "show.svg", "base", "new"},
      {"compare", "--plot", "compare.svg", "base", "new"},
      {"compare", "--plot", "long.svg", "gcc-build/series.json",
       "clang-build/series.json"},
      {"show", "--plot", "accented.svg", accented_name()},
      {"compare", "--plot", "escaped.svg", "base", "R&D <\"fast\">"},
      {"compare", "--plot", "cold.svg", "base", "cold"}};
  for (const auto &arguments : calls) {
    SCOPED_TRACE(arguments[2]);
    ASSERT_EQ(stats(arguments).exit_code, 0);
    const ChildResult result = run_child(
        {{xmllint.string(), "--noout", (root_ / arguments[2]).string()},
         root_,
         root_ / ".io"},
        "");
    EXPECT_EQ(result.exit_code, 0) << result.error;
  }
#endif
}

TEST_F(Reports, PlotIsOneSelfContainedPicture) {
  const std::vector<std::vector<std::string>> calls = {
      {"show", "--plot", "show.svg", "base", "new"},
      {"compare", "--plot", "compare.svg", "base", "new"}};
  for (const auto &arguments : calls) {
    SCOPED_TRACE(arguments.front());
    ASSERT_EQ(stats(arguments).exit_code, 0);
    const std::string svg = read(arguments[2]);
    EXPECT_THAT(svg, StartsWith("<?xml"));
    // It scales to the width it is shown at: a viewBox and no size.
    const std::string header = svg.substr(svg.find("<svg "));
    const std::string start = header.substr(0, header.find('>'));
    EXPECT_THAT(start, StartsWith("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                  "viewBox=\"0 0 900.0 "));
    EXPECT_THAT(start, Not(HasSubstr(" width=")));
    EXPECT_THAT(start, Not(HasSubstr(" height=")));
    for (const char *test : {">integer<", ">float<", ">dna<"})
      EXPECT_THAT(svg, HasSubstr(test));
    for (const char *outside : {"<script", "href", "url(", "@import"})
      EXPECT_THAT(svg, Not(HasSubstr(outside)));
    // 24 runs in each of three panels.
    EXPECT_EQ(occurrences(svg, "<circle"), 72u);
  }
}

// The report is read on the screen; the picture's loss does not take it.
TEST_F(Reports, APictureThatCannotBeWrittenLeavesTheReport) {
  for (const char *verb : {"show", "compare"}) {
    SCOPED_TRACE(verb);
    const ChildResult whole = stats({verb, "base", "new"});
    const ChildResult result =
        stats({verb, "--plot", "no/such/dir/x.svg", "base", "new"});

    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.output, whole.output);
    EXPECT_THAT(result.error, StartsWith("complex32dynamic-stats: cannot write "
                                         "no/such/dir/x.svg: "));
    EXPECT_EQ(line_count(result.error), 1u) << result.error;
  }
}

TEST_F(Reports, PlotNamesEachSeriesApartInWholeCharacters) {
  write("gcc-build/series.json", long_winded_series("P", 1e-3));
  write("clang-build/series.json", long_winded_series("P", 8e-4));
  const std::string accented = accented_name();
  write(accented, long_winded_series("P", 9e-4));
  ASSERT_EQ(stats({"compare", "--plot", "compare.svg", "gcc-build/series.json",
                   "clang-build/series.json"})
                .exit_code,
            0);
  const std::string svg = read("compare.svg");
  for (const char *label :
       {"</tspan> gcc-build</text>", "</tspan> clang-build</text>",
        "</tspan> gcc-build/series.json</text>",
        "</tspan> clang-build/series.json</text>"})
    EXPECT_THAT(svg, HasSubstr(label));
  EXPECT_THAT(svg, HasSubstr("not the spread of the runs"));

  ASSERT_EQ(stats({"show", "--plot", "show.svg", accented}).exit_code, 0);
}

TEST_F(Reports, PlotCountsFarRunsAtTheEdgeOfOneAxis) {
  // One cold run, ten times slower than the rest of its series.
  write_result_folder("cold", 12, 0.00080, 0.00001);
  write("cold/run-cold.txt", result_file_with(0.008, 0.016, 0.004));
  ASSERT_EQ(stats({"compare", "--plot", "cold.svg", "base", "cold"}).exit_code,
            0);
  const std::string svg = read("cold.svg");
  EXPECT_EQ(occurrences(svg, "<circle"), 3u * (12 + 12))
      << "the cold run is not a dot";
  std::size_t markers = 0;
  for (std::size_t at = svg.find("class=\"beyond\""); at != std::string::npos;
       at = svg.find("class=\"beyond\"", at + 1)) {
    ++markers;
    EXPECT_EQ(svg.substr(svg.find('>', at), 8), ">1</text") << "one run";
  }
  EXPECT_EQ(markers, 3u) << "one per test";
  // Every panel is drawn on the same axis: its ticks are the same.
  const std::regex tick("class=\"tick\">([^<]*)<");
  std::vector<std::string> ticks;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), tick);
       it != std::sregex_iterator(); ++it)
    ticks.push_back((*it)[1]);
  ASSERT_EQ(ticks.size() % 3, 0u);
  const std::size_t per_panel = ticks.size() / 3;
  for (std::size_t k = 0; k < per_panel; ++k) {
    EXPECT_EQ(ticks[k], ticks[per_panel + k]);
    EXPECT_EQ(ticks[k], ticks[2 * per_panel + k]);
  }
}

} // namespace

} // namespace complex32dynamic_stats
