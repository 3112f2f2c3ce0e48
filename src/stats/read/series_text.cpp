#include "read/series_text.hpp"

#include "errors/input_error.hpp"
#include "model/series.hpp"
#include "read/known_members.hpp"

#include <algorithm>
#include <optional>

namespace complex32dynamic_stats {

using json = nlohmann::ordered_json;

namespace {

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

// Where the parser ends one value and begins another.
bool separates_values(char c) {
  return std::string_view("[]{},: \t\n\r").find(c) != std::string_view::npos;
}

// What a file holds that the parser would keep whole, if anything.
std::optional<std::string> find_long_run(std::string_view text) {
  std::size_t between_values = 0;
  std::size_t in_value = 0;
  bool in_text = false;
  bool escaped = false;
  for (const char c : text) {
    if (in_text) {
      ++in_value;
      in_text = escaped || c != '"';
      escaped = !escaped && c == '\\';
    } else if (separates_values(c)) {
      in_value = 0;
      ++between_values;
    } else {
      between_values = 0;
      in_text = c == '"';
      in_value = in_text ? 1 : in_value + 1;
    }
    if (in_value > longest_run)
      return std::string("a value longer than ") + std::to_string(longest_run) +
             " bytes";
    if (between_values > longest_run)
      return std::string("more than ") + std::to_string(longest_run) +
             " brackets, commas and spaces in a row";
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

json parse_series_json(std::string_view text, const std::string &file_name) {
  if (text.size() > largest_series_file)
    throw InputError(file_name, "not a series file: larger than 64 MiB");
  if (is_binary(text))
    throw InputError(file_name, "not a series file: not a text file");
  if (const auto long_run = find_long_run(text))
    throw InputError(file_name, "not a series file: it holds " + *long_run);
  try {
    return parse_known_members(text);
  } catch (const MisshapenMember &misshapen) {
    throw InputError(file_name, "not a series file: " + misshapen.place + " " +
                                    misshapen.what);
  } catch (const json::parse_error &error) {
    fail_to_parse(text, file_name, error);
  } catch (const json::out_of_range &) {
    // The library's only such error while parsing: 1e999 and the like.
    throw InputError(file_name, "not a series file: it holds a number too "
                                "large to read");
  } catch (const json::exception &) {
    throw InputError(file_name, "not a series file: its JSON cannot be read");
  }
}

} // namespace complex32dynamic_stats
