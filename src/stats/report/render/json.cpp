#include "report/render/json.hpp"

#include "read/json_value.hpp"

#include <nlohmann/json.hpp>

namespace complex32dynamic_stats {

using json = nlohmann::ordered_json;

namespace {

// The JSON that any reader takes and no terminal obeys: a name that is not
// UTF-8 has U+FFFD in place of its stray bytes, and DEL and the C1
// controls, which JSON lets stand as they are, are escaped as the controls
// below a space are.
std::string json_text(const json &report) {
  const std::string text =
      report.dump(2, ' ', false, json::error_handler_t::replace);
  std::string escaped;
  escaped.reserve(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    const auto byte = static_cast<unsigned char>(text[k]);
    const unsigned next =
        k + 1 < text.size() ? static_cast<unsigned char>(text[k + 1]) : 0u;
    unsigned control = 0;
    if (byte == 0x7f)
      control = byte;
    else if (byte == 0xc2 && next >= 0x80 && next <= 0x9f)
      control = next;
    if (control == 0) {
      escaped += text[k];
      continue;
    }
    constexpr const char *digits = "0123456789abcdef";
    escaped += "\\u00";
    escaped += digits[control >> 4u];
    escaped += digits[control & 0xfu];
    if (byte == 0xc2)
      ++k;
  }
  return escaped + "\n";
}

// A row's fields: a column's key, or two for an interval, under its
// group's object where it has one.
json row_json(const DocumentTable &table, const CellRow &cells) {
  json row = json::object();
  for (const std::size_t k : columns_for(table, records)) {
    const Column &column = table.columns[k];
    json &fields = column.group.empty() ? row : row[column.group];
    if (column.values == 2) {
      fields[column.key + "_low"] = json_of(cells[k].exact.at(0));
      fields[column.key + "_high"] = json_of(cells[k].exact.at(1));
    } else {
      fields[column.key] = json_of(cells[k].exact.at(0));
    }
  }
  return row;
}

json record_json(const Document &document, const Record &record) {
  switch (record.form) {
  case Record::Form::value:
    return json_of(record.value);
  case Record::Form::list: {
    json list = json::array();
    for (const Record &item : record.items)
      list.push_back(record_json(document, item));
    return list;
  }
  case Record::Form::object: {
    json object = json::object();
    for (std::size_t k = 0; k < record.items.size(); ++k)
      object[record.keys[k]] = record_json(document, record.items[k]);
    return object;
  }
  case Record::Form::rows_of_section:
    break;
  }
  json rows = json::array();
  const DocumentTable &table = *document.sections.at(record.section).table;
  for (const CellRow &cells : table.rows)
    rows.push_back(row_json(table, cells));
  return rows;
}

} // namespace

std::string json_format(const Document &document) {
  return json_text(record_json(document, document.record));
}

} // namespace complex32dynamic_stats
