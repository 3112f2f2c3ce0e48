// The document that every report is, and its renderers on a small document
// made by hand: no renderer knows which verb built what it lays out.

#include "report/build/cells.hpp"
#include "report/document.hpp"
#include "report/render/csv.hpp"
#include "report/render/json.hpp"
#include "report/render/markdown.hpp"
#include "report/render/text.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace complex32dynamic_stats {

namespace {

using testing::HasSubstr;

TEST(MarkedName, ComesBackWhateverBytesItHolds) {
  // A name that holds the marks themselves, a NUL and a byte that is not
  // UTF-8.
  const std::string names[] = {"", "lab1",
                               std::string("a\x0e"
                                           "b\x0f"),
                               std::string("\xff\0z", 3), "x\ny|z"};
  for (const std::string &name : names) {
    // Appended apart: GCC 12 takes "<" + a string for an overlapping copy
    // (-Wrestrict).
    Prose prose = marked_name(name);
    prose.insert(0, 1, '<');
    prose += "> and " + marked_name("k");
    std::string expected = name;
    expected.insert(0, 1, '<');
    EXPECT_EQ(written(prose, name_as_is), expected + "> and k");
  }
  EXPECT_EQ(written("p|q " + marked_name("r|s"), markdown_name), "p|q r\\|s");
}

// A name from a host: markdown shows its markup as text, never an image, a
// link or a tag; a table shows it in one short line.
TEST(Prose, NamesCannotBecomeMarkupOrRows) {
  const struct {
    const char *name;
    const char *markdown;
  } markdown_cases[] = {
      {"<img src=x onerror=alert(1)>", "\\<img src=x onerror=alert(1)\\>"},
      {"![pixel](http://t/t.png)", "\\!\\[pixel\\](http://t/t.png)"},
      {"a & b `c` *d* _e_", "a \\& b \\`c\\` \\*d\\* \\_e\\_"},
      {"plain-name.lab", "plain-name.lab"},
  };
  for (const auto &one : markdown_cases)
    EXPECT_EQ(markdown_name(one.name), one.markdown) << one.name;

  // A table's cell holds a name whole up to 40 characters; a longer one
  // keeps its first 24 and its last 15 about an ellipsis, isolated.
  const std::string isolate = "\xe2\x81\xa8";
  const std::string ellipsis = "\xe2\x80\xa6";
  const std::string pop_isolate = "\xe2\x81\xa9";
  const std::string forty = "rack11-chassis04-blade02.example.org-n23";
  const struct {
    const char *what;
    std::string name;
    std::string cell;
  } table_cases[] = {
      {"white space collapsed", "lab1" + std::string(120, ' ') + "faster 1.2",
       "lab1 faster 1.2"},
      {"40 characters, whole", forty, forty},
      {"41 characters, cut", forty + "4",
       isolate + "rack11-chassis04-blade02" + ellipsis + "xample.org-n234" +
           pop_isolate},
      {"256 characters, cut", std::string(256, 'W'),
       isolate + std::string(24, 'W') + ellipsis + std::string(15, 'W') +
           pop_isolate},
      // Names of one fleet that differ at their ends differ in a table too.
      {"a fleet's long name",
       "rack11-chassis04-blade02.cluster.example.org-node23",
       isolate + "rack11-chassis04-blade02" + ellipsis + "mple.org-node23" +
           pop_isolate},
      {"a line end", "lab\n2", "lab\\x0a2"},
  };
  for (const auto &one : table_cases)
    EXPECT_EQ(table_name(one.name), one.cell) << one.what;

  // Two names that differ by what prints as nothing are seen to differ.
  EXPECT_EQ(text_name("lab1\xe2\x80\x8b"), "lab1\\u200B");
  EXPECT_EQ(text_name("\xef\xbb\xbf"
                      "lab1"),
            "\\uFEFFlab1");
  EXPECT_EQ(text_name("\xf3\xa0\x80\x81x"), "\\U000E0001x");
  // A letter written decomposed is not taken for its composed twin; the
  // marks of a script of their own stay.
  EXPECT_EQ(text_name("cafe\xcc\x81"), "cafe\\u0301");
  EXPECT_EQ(text_name("caf\xc3\xa9"), "\xe2\x81\xa8"
                                      "caf\xc3\xa9"
                                      "\xe2\x81\xa9");
  EXPECT_EQ(text_name("\xe0\xa4\x95\xe0\xa4\xbf"), "\xe2\x81\xa8"
                                                   "\xe0\xa4\x95\xe0\xa4\xbf"
                                                   "\xe2\x81\xa9");
}

// What a name is shown as is how two machines are told apart.
TEST(Prose, ShowsNamesAsTheyAreToldApart) {
  const struct {
    const char *name;
    const char *shown;
  } cases[] = {
      {"lab 1", "lab 1"},
      {"  lab \t\xc2\xa0 1\xe2\x80\x83", "lab \\x09 1"},
      {"lab  1", "lab 1"},
      {"lab1\xe2\x80\x8b", "lab1\\u200B"},
      {"lab1\\u200B", "lab1\\u200B"},
      {"\xe2\x80\x8b\xe2\x80\x8b", "\\u200B\\u200B"},
      {"", ""},
  };
  for (const auto &one : cases)
    EXPECT_EQ(shown_name(one.name), one.shown) << one.name;
}

// A headline of lines; a table that breaks in two beyond 80 columns, with
// an interval, a field only records hold and one of a group; a second table
// whose one field programs see falls between the first's.
Document small_document() {
  Document document;
  Section headline;
  headline.title = "Headline";
  headline.key = "top";
  headline.headline = true;
  headline.lines = {"first " + marked_name("x|y")};

  Column count = figure_column("count", "count", programs);
  count.group = "g";
  DocumentTable figures;
  figures.columns = {word_column("name", "name"),
                     figure_column("value", "value"),
                     interval_column("span", "span"),
                     figure_column("hidden", "hidden", records), count};
  figures.rows = {{name_cell(std::string(70, 'n')),
                   figure_cell(1.5),
                   {"[1, 2]", {1.0, 2.0}},
                   exact_cell(0.25),
                   count_cell(3)},
                  {name_cell("p|q"), figure_cell(2), empty_cell(2),
                   exact_cell(0.5), count_cell(4)}};
  figures.fold_at = 1;
  Section first;
  first.title = "Figures";
  first.key = "figures";
  first.table = figures;

  DocumentTable more;
  more.columns = {word_column("name", "name"),
                  figure_column("extra", "extra", rows)};
  more.rows = {{name_cell("r"), count_cell(7)}};
  Section second;
  second.title = "More";
  second.key = "more";
  second.table = more;

  document.sections = {headline, first, second};
  document.section_key_heading = "part";
  document.unit = "Unit.";
  document.explanations = {"Read it so.", "And so."};
  document.notes = {"A note on " + marked_name("x|y") + "."};
  document.record = object_record({{"figures", section_rows_record(1)},
                                   {"notes", texts_record(document.notes)}});
  return document;
}

// Tables alike keep one layout through a report: where one of them must
// fold to fit a terminal, each of them folds; a table of other columns
// keeps its rows on one line.
TEST(Renderers, FoldTablesAlikeAsOne) {
  auto section_of = [](const std::string &title, const std::string &name,
                       const std::string &verdict, std::size_t fold_at) {
    Section section;
    section.title = title;
    section.key = title;
    DocumentTable &table = section.table.emplace();
    table.columns = {word_column("name", "name"),
                     figure_column("value", "value"),
                     word_column("verdict", "verdict")};
    table.rows = {{name_cell(name), figure_cell(1.5), word_cell(verdict)}};
    table.fold_at = fold_at;
    return section;
  };
  Document document;
  document.sections = {section_of("Wide", std::string(40, 'w'),
                                  "figures too far apart to compare", 1),
                       section_of("Narrow", "n", "no clear difference", 1),
                       section_of("Other", "o", "no clear difference", 2)};
  const std::string text = text_format(document);
  EXPECT_THAT(
      text,
      HasSubstr("Narrow\nname\nn\n     value 1.5  no clear difference\n"));
  EXPECT_THAT(text,
              HasSubstr("Other\nname  value  verdict\no       1.5  no clear "
                        "difference\n"));
}

TEST(Renderers, LayOutAnyDocument) {
  const std::string long_name(70, 'n');
  struct Case {
    const char *format;
    std::string (*render)(const Document &document);
    std::string expected;
  };
  const Case cases[] = {
      // A table's name at most 40 characters, an ellipsis between its
      // start and its end, in a first strong isolate: no row wraps on a
      // terminal 80 wide.
      {"text", text_format,
       "Figures\n"
       "name                                      value  span\n"
       "\xe2\x81\xa8" +
           long_name.substr(0, 24) + "\xe2\x80\xa6" + long_name.substr(0, 15) +
           "\xe2\x81\xa9    1.5  [1, 2]\n"
           "p|q                                           2\n\n"
           "More\nname\nr\n\n"
           "Unit.\nRead it so.\nAnd so.\nNote: A note on x|y.\n\n"
           "Headline\nfirst x|y\n"},
      {"markdown", markdown_format,
       "### Headline\n\n- first x\\|y\n\n"
       "### Figures\n\n| name | value | span |\n|---|---:|---|\n| " +
           long_name +
           " | 1.5 | [1, 2] |\n| p\\|q | 2 |  |\n\n"
           "### More\n\n| name |\n|---|\n| r |\n\n"
           "Unit. Read it so.\n\nAnd so.\n\n- Note: A note on x\\|y.\n"},
      {"csv", csv_format,
       "part,name,extra,value,span_low,span_high,g_count\n"
       "figures," +
           long_name +
           ",,1.5,1,2,3\n"
           "figures,p|q,,2,,,4\n"
           "more,r,7,,,,\n"},
      {"json", json_format,
       "{\n  \"figures\": [\n    {\n      \"name\": \"" + long_name +
           "\",\n      \"value\": 1.5,\n      \"span_low\": 1.0,\n"
           "      \"span_high\": 2.0,\n      \"hidden\": 0.25,\n"
           "      \"g\": {\n        \"count\": 3\n      }\n    },\n"
           "    {\n      \"name\": \"p|q\",\n      \"value\": 2.0,\n"
           "      \"span_low\": null,\n      \"span_high\": null,\n"
           "      \"hidden\": 0.5,\n      \"g\": {\n        \"count\": 4\n"
           "      }\n    }\n  ],\n  \"notes\": [\n"
           "    \"A note on x|y.\"\n  ]\n}\n"},
  };
  const Document document = small_document();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(c.render(document), c.expected);
  }
}

} // namespace

} // namespace complex32dynamic_stats
