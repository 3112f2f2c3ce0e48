// The constants that docs/statistics.md gives for reproducing every figure
// are the ones the tool uses: the bootstrap's seed, resamples and
// generator, the mapping of words to indexes, the warnings' and verdicts'
// thresholds, and the peers' rule's constants.

#include "analyse/analysis.hpp"
#include "analyse/bootstrap.hpp"
#include "analyse/machine_figures.hpp"
#include "analyse/peers.hpp"
#include "analyse/run_dependence.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

namespace {

using testing::HasSubstr;

// The page's source with its lines joined by spaces and without the
// backquotes of its code, as a reader sees the sentences and formulas.
std::string statistics_page_text() {
  std::ifstream file(STATISTICS_PAGE);
  std::string text;
  for (std::string line; std::getline(file, line);)
    text += line + " ";
  std::erase(text, '`');
  return text;
}

// The text between after and the next until, after the first after.
std::string text_after(const std::string &text, const std::string &after,
                       const std::string &until) {
  const std::size_t start = text.find(after);
  if (start == std::string::npos)
    return "";
  const std::size_t from = start + after.size();
  return text.substr(from, text.find(until, from) - from);
}

// "1, 1, 1.9 and 4.4" as numbers.
std::vector<double> listed_numbers(std::string list) {
  for (const char *joint : {",", " and "})
    for (std::size_t at; (at = list.find(joint)) != std::string::npos;)
      list.replace(at, std::string(joint).size(), " ");
  std::istringstream words(list);
  std::vector<double> numbers;
  for (double number; words >> number;)
    numbers.push_back(number);
  return numbers;
}

TEST(DocumentedMethod, TheBootstrapsConstantsAreTheToolsOwn) {
  const std::string page = statistics_page_text();
  ASSERT_FALSE(page.empty()) << STATISTICS_PAGE;
  const std::string seed = text_after(page, "seed is ", " ");
  EXPECT_EQ(std::stoull(seed, nullptr, 16), bootstrap_seed) << seed;
  const std::string decimal = text_after(page, "seed is " + seed + " (", ")");
  EXPECT_EQ(std::stoull(decimal), bootstrap_seed) << decimal;
  EXPECT_EQ(std::stoull(text_after(page, "Each of the ", " resamples")),
            bootstrap_resamples);
  const std::string first_word =
      text_after(page, "from state 0 the first word is ", ")");
  EXPECT_EQ(SplitMix64(0).next(), std::stoull(first_word, nullptr, 16));
}

// Words at most 2^64 - 1 - ((2^64 - 1) mod n + 1) mod n, then mod n: the
// tool's draws, word for word, for counts whose last block is whole, nearly
// empty and nearly full.
TEST(DocumentedMethod, IndexesAreDrawnAsThePageSays) {
  ASSERT_THAT(statistics_page_text(),
              HasSubstr("at most 2^64 - 1 - ((2^64 - 1) mod n + 1) mod n"));
  constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  for (const std::uint64_t count :
       {std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{30},
        std::uint64_t{100000}, (std::uint64_t{1} << 63) + 1, most}) {
    const std::uint64_t limit = most - (most % count + 1) % count;
    SplitMix64 tool(bootstrap_seed);
    SplitMix64 words(bootstrap_seed);
    for (int draw = 0; draw < 1000; ++draw) {
      std::uint64_t word = words.next();
      while (word > limit)
        word = words.next();
      ASSERT_EQ(tool.index_below(count), word % count)
          << "count " << count << ", draw " << draw;
    }
    EXPECT_EQ(tool, words) << "the same words drawn for count " << count;
  }
}

TEST(DocumentedMethod, TheWarningsAndVerdictsThresholdsAreTheToolsOwn) {
  const std::string page = statistics_page_text();
  EXPECT_EQ(std::stoul(text_after(page, "A series of fewer than ", " runs")),
            fewest_runs);
  EXPECT_EQ(
      std::stod(text_after(page, "(high - median) / median exceeds ", ";")),
      widest_interval);
  EXPECT_EQ(std::stod(text_after(page, "(w / ", ")^2")), widest_interval);
  EXPECT_EQ(std::stoul(text_after(page, "Where that is more than ", " runs")),
            most_runs_advised);
  EXPECT_EQ(std::stod(text_after(page, "no clear difference when p >= ", " ")),
            significance);
}

TEST(DocumentedMethod, ThePeersConstantsAreTheToolsOwn) {
  const std::string page = statistics_page_text();
  const std::vector<double> factors =
      listed_numbers(text_after(page, "the factor b is ", " for"));
  ASSERT_EQ(factors.size(), 8u);
  for (std::size_t k = 0; k < factors.size(); ++k)
    EXPECT_EQ(mad_factor(k + 2), factors[k]) << k + 2 << " machines";
  EXPECT_EQ(mad_factor(10), 10 / 9.2);
  EXPECT_EQ(std::stod(text_after(page, "Student's t that leaves ",
                                 " above it for a")),
            slower_set_aside_chance);
  EXPECT_EQ(std::stod(text_after(page, "slower machine and ", " for a")),
            faster_set_aside_chance);
  EXPECT_EQ(std::stod(text_after(page, "a spread of ", " %")),
            100 * built_in_spread);
  EXPECT_EQ(std::stod(text_after(page, " % worth ", " degrees")),
            built_in_degrees_of_freedom);
  EXPECT_EQ(
      std::stoul(text_after(page, "spread to measure are fewer than ", ",")),
      fewest_groups_to_measure);
  EXPECT_EQ(std::stoul(text_after(page, "keeps fewer than ", " machines")),
            fewest_kept_to_measure);
  EXPECT_EQ(std::stod(text_after(page, "taken between 0 and ", " (0")),
            most_run_correlation);
  EXPECT_EQ(std::stod(text_after(page, "V/p + (", "u)^2")), own_noise_weight);
}

} // namespace

} // namespace complex32dynamic_stats
