#include "read/series_writer.hpp"

#include "read/context_fields.hpp"
#include "read/json_value.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>

namespace complex32dynamic_stats {

// Ordered, so that a file is written version first.
using json = nlohmann::ordered_json;

namespace {

json run_json(const RunFigures &figures) {
  json run = json::object();
  for (std::size_t test = 0; test < figures.size(); ++test)
    run[test_names[test]] = {{"seconds", figures[test].seconds},
                             {"rate", figures[test].rate}};
  return run;
}

} // namespace

std::string series_file_text(const Series &series) {
  // Written in the order a reader expects: the version first.
  // A series without one, such as a test builds, says nothing is known.
  const SeriesContext context = series.context.value_or(SeriesContext{});
  json file = {{"format_version", series_format_version},
               {"tool", {{"name", "complex32dynamic-stats"}}}};
  for (const ContextField &field : context_fields) {
    json &object = *field.group == '\0' ? file : file[field.group];
    object[field.key] = json_of(value_of(field, context));
  }
  json &runs = file["results"] = json::array();
  for (const RunFigures &figures : series.runs)
    runs.push_back(run_json(figures));
  // A name that is not UTF-8, such as a host name in another encoding, has
  // U+FFFD in place of its stray bytes rather than costing the series.
  return file.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

} // namespace complex32dynamic_stats
