#pragma once

// A report as one document, whatever its format: what was read (its
// origins), its sections (a title, a table of typed columns or a list of
// lines), the legend that says how to read it, its notes and warnings, and
// the record a program reads. A verb builds one; each format renders any.
//
// So a new statistic is one column in one builder (show_document,
// compare_document, rank_document), a new format one renderer listed in
// formats.cpp, and a new verb one builder.

#include "analyse/analysis.hpp"
#include "analyse/statistics.hpp"
#include "model/series.hpp"
#include "text/name_text.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace complex32dynamic_stats {

// A text of the report, in which each name from outside is marked
// (marked_name) so that every format writes it in its own style (written).
using Prose = std::string;

// A NameStyle for the wording: the name kept apart from the words around
// it, whatever bytes it holds.
std::string marked_name(const std::string &name);
// The prose with each name written in the style of a format.
std::string written(const Prose &prose, NameStyle style);

// The prose in its parts: words, and names as they came.
struct ProsePiece {
  std::string text;
  bool name = false;
};
std::vector<ProsePiece> pieces_of(const Prose &prose);

// A value as a program reads it: nothing known, a figure, a count, a word
// or a yes or no.
using Exact =
    std::variant<std::monostate, double, std::uint64_t, std::string, bool>;

// Whether readers take a column's text to the left, as words, or to the
// right, as figures.
enum class ColumnKind { word, figure };

// What a column holds, for a format that gives each its own look.
enum class Meaning { plain, name, ratio, p_value, interval, verdict };

// Who reads a column: people (text, markdown, the page), rows of a
// spreadsheet, and records (nested fields). A column may be for any of
// them.
enum Audience : unsigned {
  readers = 1u,
  rows = 2u,
  records = 4u,
  everyone = readers | rows | records,
  programs = rows | records,
};

struct Column {
  // As people read it, and in a row folded under another, where the
  // neighbouring columns say what it belongs to; empty for the header.
  std::string header;
  std::string short_header;
  // As programs name it. A column of two exact values (an interval) is two
  // fields: key_low and key_high.
  std::string key;
  // Fields that belong to one thing (BASE's or NEW's figures): rows prefix
  // their keys with "group_", records gather them under "group".
  std::string group;
  ColumnKind kind = ColumnKind::figure;
  unsigned audience = everyone;
  // The exact values of each cell: two for an interval.
  std::size_t values = 1;
  Meaning meaning = Meaning::plain;
  // The header where there is room for a longer one, such as a page's;
  // empty for the header.
  std::string long_header;
  // Where a narrow screen shows the column, lowest first; columns of one
  // rank keep their order. What tells the rows apart and how they compare
  // come first, so that a phone keeps them in view.
  unsigned narrow_order = 9;
};

struct Cell {
  Prose text;
  // One value, or two for an interval; what programs read.
  std::vector<Exact> exact;
};

using CellRow = std::vector<Cell>;

// How a row too wide for a terminal breaks in two at fold_at: under a
// second row of headers, aligned with the first, or as a line of labelled
// figures ("ratio 0.981  [0.967, 0.993]  p 0.0018  slower").
enum class Fold { under_headers, labelled };

struct DocumentTable {
  std::vector<Column> columns;
  std::vector<CellRow> rows;
  // The origin each row is about, if each is about one.
  std::vector<std::size_t> row_origins;
  // 0: the row never breaks.
  std::size_t fold_at = 0;
  Fold fold = Fold::labelled;
  // What the whole table is, for a format that shows a long one's top and
  // bottom and folds the whole of it away: "The whole overall ranking, 12
  // machines".
  Prose whole;
};

// A picture of a section's table: each row's figure (from its value
// column, whose text labels it) with its interval, against a reference
// drawn as a dashed line, some rows marked.
struct SectionPicture {
  // What a reader who cannot see the picture is told it shows.
  Prose description;
  Prose axis_label;
  std::size_t value_column = 0;
  // A row whose interval is unknown, such as the base's ratio to itself,
  // has its value's.
  std::size_t interval_column = 0;
  double reference = 1;
  // How to read the bars, the bands and the dashed line.
  Prose key;
  // Which rows are marked, and what a mark means; empty where none is.
  std::vector<bool> marked;
  Prose mark_meaning;
  // Each row's verdict against the reference, which colours its band.
  std::vector<Verdict> verdicts;
};

// A picture of the runs themselves: a panel each (a test's), a row in it
// for each origin drawn, with its runs as dots, its median and the
// median's interval.
struct RunsRow {
  // An index into the document's origins, which labels the row.
  std::size_t origin = 0;
  std::vector<double> runs;
  Summary summary;
};

struct RunsPanel {
  Prose title;
  // A line under the title, such as how NEW stands against BASE; may be
  // empty.
  Prose caption;
  // When not 0, the figure the panel is drawn relative to, in per cent,
  // such as BASE's median: panels drawn so share one axis.
  double reference = 0;
  std::vector<RunsRow> rows;
};

struct Section {
  // For readers; empty for a section that needs none.
  Prose title;
  // How programs tell this section's rows from another's, such as "overall"
  // or a test's name.
  std::string key;
  // What the reader came for: a terminal shows it last, where the eye
  // lands, the other formats first.
  bool headline = false;
  // The series the section is about, which introduces it where the origins
  // are written out; an index into the document's origins.
  std::optional<std::size_t> origin;
  std::vector<Prose> lines;
  // Whether the lines are items of a list, such as the machines named, or
  // a sentence that stands in for one, such as that none is.
  bool itemised = false;
  std::optional<DocumentTable> table;
  std::optional<SectionPicture> picture;
};

// How a report calls a thing, one and many: "machine", "machines".
struct Noun {
  std::string one;
  std::string many;
};

// A series that was read, as the report calls it.
struct Origin {
  // A role such as BASE, or a name such as a machine's (marked); empty
  // where the series goes by its own name.
  Prose label;
  bool role = false;
  const Series *series = nullptr;
};

// What programs read: a tree of values, lists, objects and the rows of a
// section's table.
struct Record {
  enum class Form { value, list, object, rows_of_section };
  Form form = Form::value;
  Exact value;
  // An object's keys, one for each item.
  std::vector<std::string> keys;
  std::vector<Record> items;
  std::size_t section = 0;
};

using Field = std::pair<std::string, Record>;

// A remark about one series, such as a warning.
struct Remark {
  // An index into the document's origins.
  std::size_t origin = 0;
  Prose text;
};

Record value_record(Exact value);
Record list_record(std::vector<Record> items);
Record object_record(std::vector<Field> fields);
// A text, or a list of them, with the names in them as they came.
Record text_record(const Prose &text);
Record texts_record(const std::vector<Prose> &texts);
Record section_rows_record(std::size_t section);

struct Document {
  // What the report is, for a format that shows a title, such as a page;
  // then the facts a reader needs first. Either may be empty.
  Prose title;
  Prose facts;
  std::vector<Origin> origins;
  // What the origins are, for a format that counts them or lists them under
  // a heading of their own.
  Noun origins_called{"series", "series"};
  // The origin the others are measured against, if any, and what the
  // report calls it where it does not name it, such as "the baseline".
  std::optional<std::size_t> base_origin;
  Prose base_called = "the base";
  std::vector<Section> sections;
  // How programs name the sections when their rows share one table; empty
  // where a document has a single table.
  std::string section_key_heading;

  // The unit of the figures, then what its marks mean (footnotes), then
  // how to read the rest (explanations).
  Prose unit;
  std::vector<Prose> footnotes;
  std::vector<Prose> explanations;
  // The unit and explanations in one line, for a format that keeps beside
  // its table no more; empty where the full legend serves.
  Prose brief_legend;

  std::vector<Prose> notes;
  // The notes in a few words, for a format that folds many away.
  Prose notes_summary = "Notes";
  std::vector<Remark> warnings;
  // The warnings in one line per series, for a terminal; empty where each
  // warning stands on its own line there too.
  std::vector<Prose> warning_digest;
  // What to do about the warnings.
  std::vector<Prose> advice;

  Record record;

  // The runs drawn, a panel each; empty where the report draws none.
  std::vector<RunsPanel> runs_panels;
};

// The remark after the name of its series: the series' own name, or the
// name the report gives it, or its role where the reader met the series by
// it (taken_by_role).
Prose remark_text(const Document &document, const Remark &remark,
                  bool taken_by_role = false);
std::vector<Prose> remark_texts(const Document &document,
                                const std::vector<Remark> &remarks,
                                bool taken_by_role = false);

// The first of the document's sections that programs know by the key, such
// as "overall", for a record of its rows. Throws std::out_of_range where
// there is none.
std::size_t section_keyed(const Document &document, std::string_view key);

// The cells of a table that an audience reads: the column's index in the
// table, for each column of that audience.
std::vector<std::size_t> columns_for(const DocumentTable &table,
                                     Audience audience);

} // namespace complex32dynamic_stats
