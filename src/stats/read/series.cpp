#include "read/series.hpp"

#include "errors/input_error.hpp"
#include "read/context_fields.hpp"
#include "read/input_file.hpp"
#include "read/known_members.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

namespace complex32dynamic_stats {

namespace fs = std::filesystem;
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
    throw InputError(file_name_, "not a series file: " + place + " " + what);
  }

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
    if (!found->is_number_unsigned())
      fail(place + key, "is not a count");
    return found->get<std::uint64_t>();
  }

  // A field of the context, null or absent where unknown; the object that
  // holds it must be there. An interruption not recorded did not happen.
  FieldValue field(const json &file, const ContextField &field) const {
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
    if (found == object.end())
      return false;
    if (!found->is_boolean())
      fail(place + field.key, "is not true or false");
    return found->get<bool>();
  }

  double figure(const json &object, const char *key,
                const std::string &place) const {
    const json &value = member(object, key, place);
    if (!value.is_number() || !std::isfinite(value.get<double>()) ||
        value.get<double>() <= 0)
      fail(place + key, "is not a positive number");
    if (!is_possible_figure(value.get<double>()))
      fail(place + key, "is beyond what a machine can give (1e-9 to 1e9)");
    return value.get<double>();
  }

private:
  const std::string &file_name_;
};

std::size_t line_of_byte(std::string_view text, std::size_t byte) {
  const std::size_t end = std::min(byte, text.size());
  return 1 + static_cast<std::size_t>(std::count(
                 text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end),
                 '\n'));
}

// A file with bytes no text holds, such as a program or an archive.
bool is_binary(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 && c != '\t' && c != '\n' && c != '\r';
  });
}

// The JSON library keeps every byte it reads between two values (texts,
// numbers, true, false, null) and every byte of a value, copies them into
// its message when the text is broken, escaped six bytes to one for a line
// end, and into the message of a number too large for a double: a file of
// nothing but brackets or white space, or of one long number, would take
// many times its size in memory. A series has a few dozen such bytes in a
// row, and its longest value is a path of 4096 bytes; a file with more than
// this of either is refused before it is parsed.
constexpr std::size_t longest_run = 65536;

// What a file holds that the parser would keep whole, if anything.
std::optional<std::string> find_long_run(std::string_view text) {
  std::size_t between_values = 0;
  std::size_t in_value = 0;
  bool in_text = false;
  bool escaped = false;
  for (const char c : text) {
    if (in_text) {
      if (++in_value > longest_run)
        return std::string("a value longer than ") +
               std::to_string(longest_run) + " bytes";
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        in_text = false;
      continue;
    }
    switch (c) {
    case '[':
    case ']':
    case '{':
    case '}':
    case ',':
    case ':':
    case ' ':
    case '\t':
    case '\n':
    case '\r':
      in_value = 0;
      if (++between_values > longest_run)
        return std::string("more than ") + std::to_string(longest_run) +
               " brackets, commas and spaces in a row";
      break;
    case '"':
      in_text = true;
      between_values = 0;
      in_value = 1;
      break;
    default:
      between_values = 0;
      if (++in_value > longest_run)
        return std::string("a value longer than ") +
               std::to_string(longest_run) + " bytes";
    }
  }
  return std::nullopt;
}

// The JSON library's messages speak of its parser ("syntax error while
// parsing value - invalid literal; last read: 'h'"); these speak of the
// file, and name the line where there is one.
[[noreturn]] void fail_to_parse(std::string_view text,
                                const std::string &file_name,
                                const json::parse_error &error) {
  const std::size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos)
    throw InputError(file_name, "not a series file: it is empty");
  if (text[start] != '{' && text[start] != '[')
    throw InputError(file_name, "not a series file: it is not JSON");
  const std::size_t line = line_of_byte(text, error.byte);
  // Such as a copy from another machine that stopped part way: the parser
  // met the end, perhaps within a name or a number.
  const std::size_t end = text.find_last_not_of(" \t\r\n") + 1;
  if (error.byte >= end ||
      std::string_view(error.what()).find("unexpected end of input") !=
          std::string_view::npos)
    throw InputError(file_name, "not a series file: it ends before its end: "
                                "was the play interrupted?");
  throw InputError(file_name, line,
                   "not a series file: its JSON is broken on this line");
}

} // namespace

Series parse_series_file(std::string_view text, const std::string &file_name) {
  if (text.size() > largest_series_file)
    throw InputError(file_name, "not a series file: larger than 64 MiB");
  if (is_binary(text))
    throw InputError(file_name, "not a series file: not a text file");
  if (const auto long_run = find_long_run(text))
    throw InputError(file_name, "not a series file: it holds " + *long_run);
  const SeriesReader reader(file_name);
  json file;
  try {
    file = parse_known_members(text);
  } catch (const MisshapenMember &misshapen) {
    reader.fail(misshapen.place, misshapen.what);
  } catch (const json::parse_error &error) {
    fail_to_parse(text, file_name, error);
  } catch (const json::out_of_range &) {
    // The library's only such error while parsing: 1e999 and the like.
    throw InputError(file_name, "not a series file: it holds a number too "
                                "large to read");
  } catch (const json::exception &) {
    throw InputError(file_name, "not a series file: its JSON cannot be read");
  }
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

  Series series;
  series.name = file_name;
  SeriesContext &context = series.context.emplace();
  for (const ContextField &field : context_fields)
    set_field(field, context, reader.field(file, field));
  // Reports show its first twelve digits: a value that is not a digest
  // could be cut inside a character, or pass for another program's.
  const std::string &sha256 = context.program_sha256;
  if (!sha256.empty() &&
      (sha256.size() != 64 ||
       !std::all_of(sha256.begin(), sha256.end(), [](char c) {
         return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
       })))
    reader.fail("program.sha256", "is not 64 hexadecimal digits");

  const json &results = reader.member(file, "results", "");
  if (!results.is_array())
    reader.fail("results", "is not an array");
  if (results.empty())
    reader.fail("results", "holds no runs");
  for (std::size_t k = 0; k < results.size(); ++k) {
    const std::string place = "results[" + std::to_string(k) + "]";
    if (!results[k].is_object())
      reader.fail(place, "is not an object");
    RunFigures figures;
    for (std::size_t test = 0; test < figures.size(); ++test) {
      const json &figure_pair =
          reader.object_member(results[k], test_names[test], place + ".");
      const std::string test_place = place + "." + test_names[test] + ".";
      figures[test] = {reader.figure(figure_pair, "seconds", test_place),
                       reader.figure(figure_pair, "rate", test_place)};
    }
    series.runs.push_back(figures);
  }
  return series;
}

std::string read_series_file_bytes(const std::string &path) {
  return read_input_file(path, path, largest_series_file,
                         "not a series file: larger than 64 MiB");
}

Series read_series_file(const std::string &path) {
  return parse_series_file(read_series_file_bytes(path), path);
}

} // namespace complex32dynamic_stats
