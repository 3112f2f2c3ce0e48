// Lines broken to read in an 80-column terminal: where they break, how the
// lines after the first are indented, and what never breaks. Tables in
// Markdown: which columns are aligned as words and which as figures.

#include <gtest/gtest.h>

#include "text/table_layout.hpp"

#include <string>

namespace complex32dynamic_stats {

namespace {

// A word of one repeated letter holds no space to break at, so its length alone decides where a
// line can end.
std::string word(char letter, std::size_t length) {
  return std::string(length, letter);
}

// The width counts the indent but not the line end. 39 + 1 + 40 columns make 80 and stay on one
// line, while 40 + 1 + 40 make 81 and break. After the first line, two spaces of indent and 77
// letters take 79 columns, so even " d" would reach 81 and moves down.
TEST(Wrapped, BreaksAtTheLastSpaceThatFitsAndIndentsTheRest) {
  struct Case {
    const char *what;
    std::string line;
    std::string text;
  };
  const std::string a40 = word('a', 40);
  const std::string b40 = word('b', 40);
  const std::string a30 = word('a', 30);
  const std::string path = word('p', 100);
  // In the case of 5 %, the text up to the 5 ends at column 79 and the % would land on 81. Since
  // neither the figure nor its sign may start a line, the break moves back to before "at". In the
  // same way "p < 0.05." would end at column 82 and moves down whole, from the p on.
  const Case cases[] = {
      {"empty", "", "\n"},
      {"80 columns fit", word('a', 39) + " " + b40,
       word('a', 39) + " " + b40 + "\n"},
      {"81 do not", a40 + " " + b40, a40 + "\n  " + b40 + "\n"},
      {"the last space within the width",
       a30 + " " + word('b', 30) + " " + word('c', 30),
       a30 + " " + word('b', 30) + "\n  " + word('c', 30) + "\n"},
      {"every line after the first indented and broken again",
       a30 + " " + word('b', 30) + " " + word('c', 30) + " " + word('d', 30) +
           " " + word('e', 30) + " " + word('f', 30),
       a30 + " " + word('b', 30) + "\n  " + word('c', 30) + " " +
           word('d', 30) + "\n  " + word('e', 30) + " " + word('f', 30) + "\n"},
      {"a break at the 80th column", word('a', 39) + " " + b40 + " c",
       word('a', 39) + " " + b40 + "\n  c\n"},
      {"lines after the first fit with their indent",
       word('a', 79) + " x " + word('c', 77) + " d",
       word('a', 79) + "\n  x\n  " + word('c', 77) + "\n  d\n"},
      {"its margin kept, two more spaces after it", "  " + a40 + " " + b40,
       "  " + a40 + "\n    " + b40 + "\n"},
      {"not before a figure nor its %", word('a', 74) + " at 5 % of it",
       word('a', 74) + "\n  at 5 % of it\n"},
      {"a comparison stays with its figure and the word before it",
       word('a', 72) + " p < 0.05.", word('a', 72) + "\n  p < 0.05.\n"},
      {"a figure after a word stays with it",
       word('a', 66) + " processor 123456 x",
       word('a', 66) + "\n  processor 123456 x\n"},
      {"a word longer than a line stays whole", "Warning: " + path,
       "Warning:\n  " + path + "\n"},
      {"after it, the first space past the width", path + " tail",
       path + "\n  tail\n"},
      {"a line of one word as it is", path, path + "\n"},
      {"a run of spaces broken at its start", a40 + "   " + b40,
       a40 + "\n  " + b40 + "\n"},
      {"spaces at the end left out", word('a', 79) + "     ",
       word('a', 79) + "\n"},
  };
  for (const Case &c : cases) {
    // A failed EXPECT_EQ does not end the loop, so the trace is what tells which row of the table
    // failed.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(wrapped(c.line), c.text);
  }
}

// A true flag marks a column of words, aligned left with "---"; false marks figures, aligned right
// with "---:". The first column stays left even though its flag here is false.
TEST(MarkdownTable, AlignsWordsLeftAndFiguresRight) {
  const Table table{{"test", "median", "95% interval", "verdict"},
                    {{"integer", "28.3", "[28.1, 28.4]", "faster"}}};
  EXPECT_EQ(markdown_table(table, {false, false, true, true}),
            "| test | median | 95% interval | verdict |\n"
            "|---|---:|---|---|\n"
            "| integer | 28.3 | [28.1, 28.4] | faster |\n");
  // Without words named, the first column still names the row.
  EXPECT_EQ(markdown_table(table),
            "| test | median | 95% interval | verdict |\n"
            "|---|---:|---:|---:|\n"
            "| integer | 28.3 | [28.1, 28.4] | faster |\n");
}

// Names come from other hosts: what a spreadsheet would run as a formula
// reads as text, figures stay figures, and quoting keeps every cell whole.
TEST(CsvTable, QuotesWhatWouldSplitACellAndDisarmsFormulas) {
  struct Case {
    const char *cell;
    const char *written;
  };
  // A leading =, @, +, - or tab gets an apostrophe, and so does a carriage return, which also
  // needs quotes. The apostrophe goes inside the quotes, as part of the cell's text. -0.5 starts
  // like -cmd but reads as a number, so it stays bare.
  const Case cases[] = {
      {"lab-07", "lab-07"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"+cmd", "'+cmd"},
      {"-cmd", "'-cmd"},
      {"\tcmd", "'\tcmd"},
      {"\rcmd", "\"'\rcmd\""},
      {"-0.5", "-0.5"},
      {"1.25", "1.25"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.cell);
    // A table of one column and one row, so the expected text also pins the header line and the LF
    // after each row.
    EXPECT_EQ(csv_table({{"name"}, {{c.cell}}}),
              std::string("name\n") + c.written + "\n");
  }
}

} // namespace

} // namespace complex32dynamic_stats
