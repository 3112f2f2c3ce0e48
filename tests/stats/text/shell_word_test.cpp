// The tool's suggested commands read back, word for word, in the shells of
// both systems.

#include <gtest/gtest.h>

#include "text/shell_word.hpp"

#include <string>

namespace complex32dynamic_stats {

namespace {

TEST(ShellWord, LeavesPlainWordsAndQuotesTheRest) {
  struct Case {
    const char *what;
    std::string word;
    std::string posix;
    std::string windows;
  };
  const Case cases[] = {
      {"a name on the PATH", "complex32dynamic-stats", "complex32dynamic-stats",
       "complex32dynamic-stats"},
      {"a relative path", "build/default/complex32dynamic-stats",
       "build/default/complex32dynamic-stats",
       "build/default/complex32dynamic-stats"},
      {"a Windows path", "C:\\Tools\\complex32dynamic-stats.exe",
       "'C:\\Tools\\complex32dynamic-stats.exe'",
       "C:\\Tools\\complex32dynamic-stats.exe"},
      {"a space", "my results/base.json", "'my results/base.json'",
       "\"my results/base.json\""},
      {"a quote", "it's.json", "'it'\\''s.json'", "\"it's.json\""},
      {"what a shell expands", "$HOME/*.json", "'$HOME/*.json'",
       "\"$HOME/*.json\""},
      {"a leading tilde", "~/base.json", "'~/base.json'", "~/base.json"},
      {"letters outside ASCII", "r\xc3\xa9sultat.json",
       "'r\xc3\xa9sultat.json'", "r\xc3\xa9sultat.json"},
      {"nothing", "", "''", "\"\""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(posix_shell_word(c.word), c.posix) << c.what;
    EXPECT_EQ(windows_shell_word(c.word), c.windows) << c.what;
  }
}

// A file name that begins with a dash is read back as a file, not as an
// option; one with a control character is not offered as a command.
TEST(ShellWord, PathsAreArgumentsNeverOptions) {
  EXPECT_EQ(shell_path("-h"), shell_word("./-h"));
  EXPECT_EQ(shell_path("--output=x.json"), shell_word("./--output=x.json"));
  EXPECT_EQ(shell_path("base.json"), shell_word("base.json"));
  EXPECT_EQ(shell_path("dir/-h"), shell_word("dir/-h"));
  for (const char *controlled :
       {"a\nb.json", "a\rb.json", "\x1b[31m.json", "a\x7f.json"})
    EXPECT_EQ(shell_path(controlled), std::nullopt) << controlled;
}

} // namespace

} // namespace complex32dynamic_stats
