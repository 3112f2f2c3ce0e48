/*
 * Flattens the tables of a document into one CSV table. csv_format walks the sections once,
 * merging their keys into a single header and keeping each row as a map from key to text, then
 * lays the rows out under that header. flat_keys names the fields for both the header and the
 * rows, which keeps the two in step.
 */
#include "report/render/csv.hpp"

#include "text/number_text.hpp"
#include "text/table_layout.hpp"

#include <algorithm>
#include <map>
#include <utility>

namespace complex32dynamic_stats {

// A column with two values is an interval: key "ratio" in group "peers" would give
// "peers_ratio_low" and "peers_ratio_high", in the order of the cell's exact values.
std::vector<std::string> flat_keys(const Column &column) {
  const std::string key =
      column.group.empty() ? column.key : column.group + "_" + column.key;
  if (column.values == 2)
    return {key + "_low", key + "_high"};
  return {key};
}

std::string field_text(const Exact &value) {
  if (const auto *figure = std::get_if<double>(&value))
    return exact_text(*figure);
  if (const auto *count = std::get_if<std::uint64_t>(&value))
    return std::to_string(*count);
  if (const auto *word = std::get_if<std::string>(&value))
    return *word;
  if (const auto *flag = std::get_if<bool>(&value))
    return *flag ? "yes" : "no";
  return "";
}

namespace {

using Fields = std::map<std::string, std::string>;

// Every key of the tables, each new one after the key it follows in its
// own table, so that each table's order holds.
void merge_keys(std::vector<std::string> &merged,
                const std::vector<std::string> &table_keys) {
  auto after = merged.begin();
  for (const std::string &key : table_keys) {
    const auto found = std::find(merged.begin(), merged.end(), key);
    // The position is taken afresh from the result because insert may move the vector's storage.
    // Merging a, c, d into a, b, d: a is found, c goes in right after it, d is found, and the
    // result is a, c, b, d.
    after = found != merged.end() ? found + 1 : merged.insert(after, key) + 1;
  }
}

// A table's keys: the heading's, if any, then each field its columns give
// rows.
std::vector<std::string> table_keys(const std::string &heading,
                                    const DocumentTable &table) {
  std::vector<std::string> keys;
  if (!heading.empty())
    keys.push_back(heading);
  for (const std::size_t k : columns_for(table, Audience::rows)) {
    const std::vector<std::string> names = flat_keys(table.columns[k]);
    keys.insert(keys.end(), names.begin(), names.end());
  }
  return keys;
}

// Each row of the section's table by its fields' keys, the section's key
// under the heading.
std::vector<Fields> section_rows(const std::string &heading,
                                 const Section &section) {
  const DocumentTable &table = *section.table;
  const std::vector<std::size_t> columns = columns_for(table, Audience::rows);
  std::vector<Fields> rows;
  for (const CellRow &cells : table.rows) {
    Fields fields;
    // This is the same test as in table_keys, so the heading's field exists exactly when its
    // column does.
    if (!heading.empty())
      fields[heading] = section.key;
    for (const std::size_t k : columns) {
      const std::vector<std::string> names = flat_keys(table.columns[k]);
      // The names and the exact values pair up by index; at() throws if a cell holds fewer values
      // than its column declares.
      for (std::size_t n = 0; n < names.size(); ++n)
        fields[names[n]] = field_text(cells[k].exact.at(n));
    }
    rows.push_back(fields);
  }
  return rows;
}

} // namespace

std::string csv_format(const Document &document) {
  const std::string &heading = document.section_key_heading;
  std::vector<std::string> merged;
  std::vector<Fields> rows;
  // A section of lines alone adds neither keys nor rows.
  for (const Section &section : document.sections) {
    if (!section.table)
      continue;
    merge_keys(merged, table_keys(heading, *section.table));
    for (Fields &fields : section_rows(heading, section))
      rows.push_back(std::move(fields));
  }
  // The header is complete only after the last section, so the rows are laid out in a second pass.
  // A key that a row's own table lacks becomes an empty field, which keeps every row as long as
  // the header.
  Table table{merged, {}};
  for (const Fields &fields : rows) {
    Row row;
    for (const std::string &key : merged) {
      const auto found = fields.find(key);
      row.push_back(found == fields.end() ? "" : found->second);
    }
    table.rows.push_back(row);
  }
  return csv_table(table);
}

} // namespace complex32dynamic_stats
