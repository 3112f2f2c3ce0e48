// Names from a host that would forge a report: a terminal's commands, a
// line end, a tab or a bar that would add a row or a cell, characters that
// are no characters, a right-to-left override. Each is shown, never
// obeyed, in every format.

#include "support/hostile.hpp"

#include "model/series.hpp"
#include "read/series_writer.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32

namespace complex32dynamic_stats::hostile {

namespace {

using testing::HasSubstr;
using testing::Not;

// Control characters reach the screen as text, such as \x1b for ESC.
void expect_no_control_characters(const std::string &text) {
  EXPECT_EQ(std::count_if(text.begin(), text.end(),
                          [](char c) {
                            return (static_cast<unsigned char>(c) < 0x20 &&
                                    c != '\n') ||
                                   c == 0x7f;
                          }),
            0)
      << text;
}

// A series file whose machine and program names carry a terminal's
// commands.
std::string series_with_control_characters() {
  Series series;
  SeriesContext &context = series.context.emplace();
  context.machine.cpu = "\x1b[31mred\x1b[0m";
  context.program_path = std::string("/bin/\0nul\a"
                                     "bell",
                                     14);
  RunFigures figures;
  for (TestFigures &test : figures)
    test = {0.001, 32.768};
  series.runs.assign(3, figures);
  return series_file_text(series);
}

// A name that some viewers of text and markdown would break into lines.
const std::string separated = "pc\xe2\x80\xa8"
                              "1 forged\xe2\x80\xa9x";

// Each separator written as its code.
void expect_separators_shown(const std::string &output) {
  EXPECT_THAT(output, Not(HasSubstr("\xe2\x80\xa8")));
  EXPECT_THAT(output, Not(HasSubstr("\xe2\x80\xa9")));
  EXPECT_THAT(output, HasSubstr("pc\\u20281 forged\\u2029x"));
}

// The cells of a markdown table's row: its "|" that no "\" escapes, less
// one.
std::size_t markdown_cells(const std::string &row) {
  std::size_t bars = 0;
  for (std::size_t k = 0; k < row.size(); ++k) {
    if (row[k] == '\\')
      ++k;
    else if (row[k] == '|')
      ++bars;
  }
  return bars - 1;
}

// U+2069, which ends an isolate of the text around it.
constexpr const char *pop_isolate = "\xe2\x81\xa9";
// U+202E, which turns the text after it around.
constexpr const char *right_to_left_override = "\xe2\x80\xae";

} // namespace

std::vector<Attack> name_attacks() {
  return {
      {.name = "control characters in a series file",
       .plant =
           [](const Hostile &test) {
             std::ofstream(test.root() / "odd.json")
                 << series_with_control_characters();
             return std::vector<std::string>{"show", "odd.json"};
           },
       .check_output =
           [](const std::string &output) {
             expect_no_control_characters(output);
             EXPECT_THAT(output, HasSubstr("\\x1b[31mred\\x1b[0m"));
             EXPECT_THAT(output, HasSubstr("/bin/\\x00nul\\x07bell"));
           }},
      {.name = "a line end and a tab in a host name, in the text report",
       .plant =
           [](const Hostile &test) {
             return rank_of_host(test, "pc\n1  forged  999.9\tx");
           },
       .check_output =
           [](const std::string &output) {
             EXPECT_THAT(output, Not(HasSubstr("\n1  forged")));
             EXPECT_THAT(output, Not(HasSubstr("\t")));
             EXPECT_THAT(output, HasSubstr("pc\\x0a1  forged  999.9\\x09x"));
           }},
      {.name = "a bar and a line end in a host name, in markdown",
       .plant =
           [](const Hostile &test) {
             return rank_of_host(test, "a|b\\|c\nd", {"--format", "markdown"});
           },
       .check_output =
           [](const std::string &output) {
             EXPECT_THAT(output, HasSubstr("a\\|b\\\\\\|c\\x0ad"));
             // Every row of a table has as many cells as its header.
             std::istringstream lines(output);
             std::size_t rows = 0;
             std::size_t header_cells = 0;
             bool in_table = false;
             for (std::string line; std::getline(lines, line);) {
               if (!line.starts_with("|")) {
                 in_table = false;
                 continue;
               }
               ++rows;
               if (!in_table)
                 header_cells = markdown_cells(line);
               in_table = true;
               EXPECT_EQ(markdown_cells(line), header_cells) << line;
             }
             EXPECT_EQ(rows, 16u) << output;
           }},
      {.name = "U+FFFE and U+FFFF in a host name, on the page",
       .plant =
           [](const Hostile &test) {
             return rank_of_host(test, "pc\xef\xbf\xbe\xef\xbf\xbf",
                                 {"--html", "page.html"});
           },
       .check =
           [](const Hostile &test) {
             const std::string page = read_file(test.root() / "page.html");
             for (const char *banned : {"\xef\xbf\xbe", "\xef\xbf\xbf"})
               EXPECT_THAT(page, Not(HasSubstr(banned)));
             EXPECT_THAT(page, HasSubstr("pc\xef\xbf\xbd\xef\xbf\xbd"));
           }},
      {.name = "line and paragraph separators in a host name, in text",
       .plant =
           [](const Hostile &test) { return rank_of_host(test, separated); },
       .check_output = expect_separators_shown},
      {.name = "line and paragraph separators in a host name, in markdown",
       .plant =
           [](const Hostile &test) {
             return rank_of_host(test, separated, {"--format", "markdown"});
           },
       .check_output = expect_separators_shown},
      {.name = "a C1 control in a host name, on the page and in pictures",
       .plant =
           [](const Hostile &test) {
             return rank_of_host(test,
                                 "pc\xc2\x9b"
                                 "2J",
                                 {"--html", "page.html"});
           },
       .check =
           [](const Hostile &test) {
             const std::string page = read_file(test.root() / "page.html");
             EXPECT_THAT(page, Not(HasSubstr("\xc2\x9b")));
             // As the text report writes it, wherever the name is.
             EXPECT_GE(occurrences(page, "pc\\xc2\\x9b2J"), 8u);
           }},
      {.name = "names a spreadsheet could read as numbers, in CSV",
       .plant =
           [](const Hostile &test) {
             write_series_of_host(test, "a.json", "-inf");
             write_series_of_host(test, "b.json", "-nan(0x1)");
             return std::vector<std::string>{"rank", "--format", "csv",
                                             "a.json", "b.json"};
           },
       .check_output =
           [](const std::string &output) {
             EXPECT_THAT(output, HasSubstr(",'-inf,"));
             EXPECT_THAT(output, HasSubstr(",'-nan(0x1),"));
           }},
      {.name = "U+FFFE in a series' file name, in a picture",
       .plant =
           [](const Hostile &test) {
             write_series_of_host(test, "odd\xef\xbf\xbe.json", "odd");
             return std::vector<std::string>{"show", "--plot", "x.svg",
                                             "odd\xef\xbf\xbe.json"};
           },
       .check =
           [](const Hostile &test) {
             const std::string svg = read_file(test.root() / "x.svg");
             EXPECT_THAT(svg, Not(HasSubstr("\xef\xbf\xbe")));
             EXPECT_THAT(svg, HasSubstr("odd\xef\xbf\xbd.json"));
           }},
      {.name = "a right-to-left override in a host name",
       .plant =
           [](const Hostile &test) {
             // Its own U+2069 would end the isolate around it early.
             return rank_of_host(test,
                                 std::string(pop_isolate) +
                                     right_to_left_override + "evil",
                                 {"--html", "page.html"});
           },
       .check =
           [](const Hostile &test) {
             // Shown, not obeyed: each mark of direction written as its
             // code, in the tables, the legends and the pictures' labels.
             const std::string page = read_file(test.root() / "page.html");
             EXPECT_THAT(page, Not(HasSubstr(right_to_left_override)));
             EXPECT_GE(occurrences(page, "<bdi>\\u2069\\u202Eevil</bdi>"), 8u);
             EXPECT_EQ(occurrences(page, "<tspan class=\"name\">\\u2069"
                                         "\\u202Eevil</tspan> (baseline)"),
                       4u);
           },
       .check_output =
           [](const std::string &output) {
             EXPECT_THAT(output, Not(HasSubstr(right_to_left_override)));
             EXPECT_THAT(output, HasSubstr("\\u2069\\u202Eevil = host.json"));
           }},
  };
}

} // namespace complex32dynamic_stats::hostile

#endif
