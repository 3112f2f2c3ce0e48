// Names and messages from files reach the terminal as text: every control a
// terminal could obey is shown escaped, and every other character as it came.

#include <gtest/gtest.h>

#include "text/control_characters.hpp"

#include <string>

namespace complex32dynamic_stats {

namespace {

TEST(EscapeControlCharacters, EscapesWhatATerminalObeysAndKeepsTheRest) {
  struct Case {
    const char *what;
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"plain text", "lab-07 (Xeon)", "lab-07 (Xeon)"},
      {"ESC of a colour", "\x1b[31mred", "\\x1b[31mred"},
      {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
      {"line ends and tabs", "a\tb\r\n", "a\\x09b\\x0d\\x0a"},
      {"CSI as UTF-8",
       "a\xc2\x9b"
       "2Jb",
       "a\\xc2\\x9b2Jb"},
      {"CSI as a lone byte",
       "a\x9b"
       "2J",
       "a\\x9b2J"},
      {"letters of UTF-8, one with a continuation byte of 0x82",
       "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
       "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"U+00A0 and U+00FF", "\xc2\xa0\xc3\xbf", "\xc2\xa0\xc3\xbf"},
      {"a Latin-1 letter outside UTF-8", "caf\xe9", "caf\xe9"},
      {"a sequence cut short before a C1 byte", "\xe2\x82", "\xe2\\x82"},
      {"an overlong C1 control", "\xe0\x82\x9b", "\xe0\\x82\\x9b"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(escape_control_characters(c.text, false), c.shown);
  }
  EXPECT_EQ(escape_control_characters("a\tb\r\n", true), "a\tb\\x0d\n");
}

} // namespace

} // namespace complex32dynamic_stats
