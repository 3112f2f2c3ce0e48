/*
 * Marks names inside prose and writes them out again, builds the record tree that programs read,
 * and answers small questions about a finished document. Builders call marked_name early, and a
 * format's style is applied only in written, which reads the prose through pieces_of. Sections and
 * origins are referred to by index, so their order in the document must not change once a record
 * or remark points at them.
 */
#include "report/document.hpp"

#include <stdexcept>
#include <utility>

namespace complex32dynamic_stats {

namespace {

// A name is written between these two control characters, which the
// report's own words never hold, as hexadecimal digits, which no name can
// turn into either of them.
constexpr char name_start = '\x0e';
constexpr char name_end = '\x0f';
// Lower case only, which hex_value relies on.
constexpr const char *hex_digits = "0123456789abcdef";

// Takes only the digits marked_name writes, 0-9 and a-f; others are not detected.
int hex_value(char digit) {
  return digit <= '9' ? digit - '0' : digit - 'a' + 10;
}

} // namespace

// "Az" becomes the start mark, "417a" and the end mark. A name that itself holds a mark's byte is
// harmless to the parsing, as that byte too is written as two digits.
std::string marked_name(const std::string &name) {
  std::string marked(1, name_start);
  for (const char c : name) {
    // char may be signed, and a byte above 0x7f would then give a negative index into hex_digits.
    const auto byte = static_cast<unsigned char>(c);
    marked += hex_digits[byte >> 4u];
    marked += hex_digits[byte & 0xfu];
  }
  return marked + name_end;
}

// Undoes marked_name: each stretch between marks is decoded to the name's own bytes, and the rest
// is kept as words. Each start mark must have its end mark, as marked_name writes them.
std::vector<ProsePiece> pieces_of(const Prose &prose) {
  std::vector<ProsePiece> pieces;
  std::size_t start = 0;
  for (std::size_t open = prose.find(name_start); open != std::string::npos;
       open = prose.find(name_start, start)) {
    const std::size_t close = prose.find(name_end, open);
    // Skips the empty stretch before a name that opens the prose or directly follows another.
    if (open > start)
      pieces.push_back({prose.substr(start, open - start), false});
    std::string name;
    // Two digits make a byte: "41" is 4 * 16 + 1 = 65, the letter A. An empty name has no digits
    // and still gives a piece.
    for (std::size_t k = open + 1; k + 1 < close; k += 2)
      name +=
          static_cast<char>(hex_value(prose[k]) * 16 + hex_value(prose[k + 1]));
    pieces.push_back({name, true});
    start = close + 1;
  }
  if (start < prose.size())
    pieces.push_back({prose.substr(start), false});
  return pieces;
}

std::string written(const Prose &prose, NameStyle style) {
  std::string text;
  for (const ProsePiece &piece : pieces_of(prose))
    text += piece.name ? style(piece.text) : piece.text;
  return text;
}

Record value_record(Exact value) {
  Record record;
  record.value = std::move(value);
  return record;
}

Record list_record(std::vector<Record> items) {
  Record record;
  record.form = Record::Form::list;
  record.items = std::move(items);
  return record;
}

// keys[i] names items[i], so both grow together in the order given; a repeated key is kept twice.
Record object_record(std::vector<Field> fields) {
  Record record;
  record.form = Record::Form::object;
  for (Field &field : fields) {
    record.keys.push_back(std::move(field.first));
    record.items.push_back(std::move(field.second));
  }
  return record;
}

Record text_record(const Prose &text) {
  return value_record(written(text, name_as_is));
}

Record texts_record(const std::vector<Prose> &texts) {
  std::vector<Record> items;
  for (const Prose &text : texts)
    items.push_back(text_record(text));
  return list_record(std::move(items));
}

// Holds the section's index and no rows, so it means something only beside its document.
Record section_rows_record(std::size_t section) {
  Record record;
  record.form = Record::Form::rows_of_section;
  record.section = section;
  return record;
}

Prose remark_text(const Document &document, const Remark &remark,
                  bool taken_by_role) {
  const Origin &origin = document.origins.at(remark.origin);
  // A label that is a name is used whenever there is one; a role only if taken_by_role. So a
  // series labelled BASE is called "BASE" with the flag and by its own name without it.
  const bool by_label =
      !origin.label.empty() && (taken_by_role || !origin.role);
  // The label is Prose already and is not marked again; the series' name is raw and must be.
  return (by_label ? origin.label : marked_name(origin.series->name)) + ": " +
         remark.text;
}

std::vector<Prose> remark_texts(const Document &document,
                                const std::vector<Remark> &remarks,
                                bool taken_by_role) {
  std::vector<Prose> texts;
  for (const Remark &remark : remarks)
    texts.push_back(remark_text(document, remark, taken_by_role));
  return texts;
}

std::size_t section_keyed(const Document &document, std::string_view key) {
  for (std::size_t k = 0; k < document.sections.size(); ++k)
    if (document.sections[k].key == key)
      return k;
  throw std::out_of_range("no section of the key " + std::string(key));
}

std::vector<std::size_t> columns_for(const DocumentTable &table,
                                     Audience audience) {
  std::vector<std::size_t> columns;
  // One shared bit is enough: a column for readers and rows (3) is left out for records (3 & 4 =
  // 0) but kept for programs (3 & 6 = 2).
  for (std::size_t k = 0; k < table.columns.size(); ++k)
    if ((table.columns[k].audience & audience) != 0)
      columns.push_back(k);
  return columns;
}

} // namespace complex32dynamic_stats
