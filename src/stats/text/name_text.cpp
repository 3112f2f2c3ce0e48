#include "text/name_text.hpp"

#include "text/characters.hpp"
#include "text/control_characters.hpp"
#include "text/utf8.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

namespace complex32dynamic_stats {

namespace {

// U+2068 and U+2069 in UTF-8.
constexpr std::string_view first_strong_isolate = "\xe2\x81\xa8";
constexpr std::string_view pop_directional_isolate = "\xe2\x81\xa9";

} // namespace

std::string name_as_is(const std::string &name) { return name; }

std::string isolated_name(const std::string &name) {
  // Two names that differ by a character that prints as nothing must be
  // seen to differ; the marks of direction among them, isolates included,
  // are shown so too, so that none is left to change the text around.
  // Controls too, as the text reports write them (\x9b): a page would
  // hold a C1 control as it is, and show it as nothing.
  const std::string shown =
      escape_lookalike_characters(escape_control_characters(name, false));
  if (std::all_of(shown.begin(), shown.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return shown;
  return std::string(first_strong_isolate) + shown +
         std::string(pop_directional_isolate);
}

std::string text_name(const std::string &name) {
  return isolated_name(escape_control_characters(name, false));
}

std::string machine_name_fault(const std::string &text) {
  if (text.empty() || text.size() > longest_machine_name)
    return "must be 1 to " + std::to_string(longest_machine_name) +
           " bytes long";
  if (escape_control_characters(text, false) != text)
    return "must not hold control characters";
  return {};
}

std::string shown_name(const std::string &name) {
  const std::string escaped =
      escape_lookalike_characters(escape_control_characters(name, false));
  std::string shown;
  std::string_view rest = escaped;
  bool space = false;
  while (!rest.empty()) {
    const std::size_t length = std::max<std::size_t>(
        1, std::min(utf8_sequence_length(rest), rest.size()));
    const std::string_view character = rest.substr(0, length);
    rest.remove_prefix(length);
    if (is_white_space(code_point_of(character))) {
      space = !shown.empty();
      continue;
    }
    if (space)
      shown += ' ';
    space = false;
    shown += character;
  }
  return shown;
}

std::string table_name(const std::string &name) {
  const std::string shown = shown_name(name);
  std::vector<std::size_t> starts;
  for (std::size_t k = 0; k < shown.size(); ++k)
    if (!is_utf8_continuation(static_cast<unsigned char>(shown[k])))
      starts.push_back(k);
  if (starts.size() <= table_name_width)
    return isolated_name(shown);
  // Names of one fleet tend to differ at their ends (node23, node24) as
  // often as at their starts: both are kept.
  const std::size_t tail = table_name_width - table_name_head - 1;
  return isolated_name(shown.substr(0, starts[table_name_head]) +
                       "\xe2\x80\xa6" +
                       shown.substr(starts[starts.size() - tail]));
}

std::string markdown_name(const std::string &name) {
  constexpr std::string_view markup = "\\|<>&[]!`*_";
  std::string escaped;
  escaped.reserve(name.size());
  for (const char c : name) {
    if (markup.find(c) != std::string_view::npos)
      escaped += '\\';
    escaped += c;
  }
  return text_name(escaped);
}

} // namespace complex32dynamic_stats
