/*
 * Turns the JSON of a series file into a Series, refusing it with an InputError at the first
 * member that does not fit. parse_series_file has the text parsed, then checks the format version,
 * then reads the context and the runs, all through one SeriesReader that holds the file's name for
 * its messages. The context is read by walking the context_fields table, the same one the writer
 * walks, so a field is described once for both directions. Callers pass each reading method the
 * place of the enclosing object, to which it adds the key.
 */
#include "read/series.hpp"

#include "errors/input_error.hpp"
#include "read/context_fields.hpp"
#include "read/input_file.hpp"
#include "read/series_text.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace complex32dynamic_stats {

// Ordered, as the writer writes it (series_writer.cpp).
using json = nlohmann::ordered_json;

namespace {

// Reads the members of a parsed series file, naming what is wrong by its
// place in the file, such as results[3].float.rate.
class SeriesReader {
public:
  explicit SeriesReader(const std::string &file_name) : file_name_(file_name) {}

  [[noreturn]] void fail(const std::string &place,
                         const std::string &what) const {
    // The place comes first and the fault follows as a verb, as in "results[3].float.rate is
    // missing", so callers word their faults to fit.
    throw InputError(file_name_, "not a series file: " + place + " " + what);
  }

  // The reference points into the parsed file, so it is good only while that JSON value lives. A
  // member that is null counts as present here; its type is left to the caller.
  const json &member(const json &object, const char *key,
                     const std::string &place) const {
    const auto found = object.find(key);
    if (found == object.end())
      fail(place + key, "is missing");
    return *found;
  }

  const json &object_member(const json &object, const char *key,
                            const std::string &place) const {
    const json &value = member(object, key, place);
    if (!value.is_object())
      fail(place + key, "is not an object");
    return value;
  }

  // A string that may be null or absent: unknown.
  std::string text(const json &object, const char *key,
                   const std::string &place) const {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
      return "";
    if (!found->is_string())
      fail(place + key, "is not a string");
    // Only the key "path" gets the longer limit, whichever object holds it. Lengths are in bytes,
    // so a character outside ASCII counts more than once.
    const std::size_t longest = std::string_view(key) == "path"
                                    ? longest_path_field
                                    : longest_text_field;
    if (found->get_ref<const std::string &>().size() > longest)
      fail(place + key, "is longer than " + std::to_string(longest) + " bytes");
    return found->get<std::string>();
  }

  std::optional<std::uint64_t> count(const json &object, const char *key,
                                     const std::string &place) const {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
      return std::nullopt;
    // The JSON library marks a number as unsigned only if it is written as a whole number without
    // a sign and fits 64 bits: 12 passes, while -1, 12.0 and 1e3 are refused.
    if (!found->is_number_unsigned())
      fail(place + key, "is not a count");
    return found->get<std::uint64_t>();
  }

  // A field of the context, null or absent where unknown; the object that
  // holds it must be there. An interruption not recorded did not happen.
  FieldValue field(const json &file, const ContextField &field) const {
    // A field without a group sits at the top of the file, and its place is then just its key; a
    // grouped one reads like program.sha256.
    const bool top = *field.group == '\0';
    const json &object = top ? file : object_member(file, field.group, "");
    const std::string place = top ? "" : std::string(field.group) + ".";
    switch (kind_of(field)) {
    case FieldKind::text:
      return text(object, field.key, place);
    case FieldKind::count:
      if (const auto value = count(object, field.key, place))
        return *value;
      return {};
    case FieldKind::flag:
      break;
    }
    const auto found = object.find(field.key);
    // Unlike a text or a count, a flag has no unknown state: absent reads as false, and null is
    // refused below as not a boolean.
    if (found == object.end())
      return false;
    if (!found->is_boolean())
      fail(place + field.key, "is not true or false");
    return found->get<bool>();
  }

  double figure(const json &object, const char *key,
                const std::string &place) const {
    const json &value = member(object, key, place);
    // The type is asked first because get<double> on a text or an object would throw the library's
    // own exception instead of an InputError.
    if (!value.is_number() || !std::isfinite(value.get<double>()) ||
        value.get<double>() <= 0)
      fail(place + key, "is not a positive number");
    if (!is_possible_figure(value.get<double>()))
      fail(place + key, "is beyond what a machine can give (1e-9 to 1e9)");
    return value.get<double>();
  }

private:
  // A reference, not a copy: the string given to the constructor has to outlive the reader, as the
  // parameter of parse_series_file does.
  const std::string &file_name_;
};

// Runs before anything else is read, so that a file of another version is refused for its version
// and not for some member that version lacks or shapes differently.
void check_format_version(const SeriesReader &reader, const json &file,
                          const std::string &file_name) {
  if (!file.is_object())
    reader.fail("its top", "is not an object");
  const json &version = reader.member(file, "format_version", "");
  if (!version.is_number())
    reader.fail("format_version", "is not a number");
  // 1.0 is the number 1, as a person editing the file means it.
  if (version.get<double>() != static_cast<double>(series_format_version))
    throw InputError(file_name, "unknown series format version " +
                                    version.dump() + " (this tool reads " +
                                    std::to_string(series_format_version) +
                                    ")");
}

SeriesContext read_context(const SeriesReader &reader, const json &file) {
  SeriesContext context;
  for (const ContextField &field : context_fields)
    set_field(field, context, reader.field(file, field));
  // Reports show its first twelve digits: a value that is not a digest
  // could be cut inside a character, or pass for another program's.
  const std::string &sha256 = context.program_sha256;
  // An empty digest means unknown and passes. Capital letters are refused, since sha256_hex writes
  // lowercase and the same digest in two spellings would not compare equal.
  if (!sha256.empty() &&
      (sha256.size() != 64 ||
       !std::all_of(sha256.begin(), sha256.end(), [](char c) {
         return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
       })))
    reader.fail("program.sha256", "is not 64 hexadecimal digits");
  return context;
}

std::vector<RunFigures> read_runs(const SeriesReader &reader,
                                  const json &file) {
  const json &results = reader.member(file, "results", "");
  if (!results.is_array())
    reader.fail("results", "is not an array");
  // A Series that comes out of this reader therefore has at least one run.
  if (results.empty())
    reader.fail("results", "holds no runs");
  std::vector<RunFigures> runs;
  for (std::size_t k = 0; k < results.size(); ++k) {
    // Counted from 0, as in JSON paths: the fourth run is results[3].
    const std::string place = "results[" + std::to_string(k) + "]";
    if (!results[k].is_object())
      reader.fail(place, "is not an object");
    RunFigures figures;
    for (std::size_t test = 0; test < figures.size(); ++test) {
      const json &figure_pair =
          reader.object_member(results[k], test_names[test], place + ".");
      const std::string test_place = place + "." + test_names[test] + ".";
      // Braces evaluate from left to right, so when both figures are bad the message names the
      // seconds.
      figures[test] = {reader.figure(figure_pair, "seconds", test_place),
                       reader.figure(figure_pair, "rate", test_place)};
      // Made or edited, not measured: run writes both from one result file.
      if (!rate_agrees_with_seconds(figures[test]))
        reader.fail(test_place + "rate",
                    "disagrees with its seconds (a rate is 32768 iterations "
                    "over them, in millions a second)");
    }
    runs.push_back(figures);
  }
  return runs;
}

} // namespace

Series parse_series_file(std::string_view text, const std::string &file_name) {
  const json file = parse_series_json(text, file_name);
  const SeriesReader reader(file_name);
  check_format_version(reader, file, file_name);
  Series series;
  series.name = file_name;
  series.context = read_context(reader, file);
  series.runs = read_runs(reader, file);
  return series;
}

// The path is given twice, as the file to open and as its name in messages. parse_series_json
// applies the same size limit again, because parse_series_file can also be handed text that did
// not come through here.
std::string read_series_file_bytes(const std::string &path) {
  return read_input_file(path, path, largest_series_file,
                         "not a series file: larger than 64 MiB");
}

Series read_series_file(const std::string &path) {
  return parse_series_file(read_series_file_bytes(path), path);
}

} // namespace complex32dynamic_stats
