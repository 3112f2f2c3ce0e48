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
  const std::string shown = escape_invisible_characters(name);
  if (std::all_of(shown.begin(), shown.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return shown;
  return std::string(first_strong_isolate) + shown +
         std::string(pop_directional_isolate);
}

std::string text_name(const std::string &name) {
  return isolated_name(escape_control_characters(name, false));
}

std::string table_name(const std::string &name) {
  const std::string escaped =
      escape_invisible_characters(escape_control_characters(name, false));
  std::string collapsed;
  for (const char c : escaped) {
    if (c == ' ' && !collapsed.empty() && collapsed.back() == ' ')
      continue;
    collapsed += c;
  }
  std::vector<std::size_t> starts;
  for (std::size_t k = 0; k < collapsed.size(); ++k)
    if (!is_utf8_continuation(static_cast<unsigned char>(collapsed[k])))
      starts.push_back(k);
  if (starts.size() > table_name_width)
    collapsed =
        collapsed.substr(0, starts[table_name_width - 1]) + "\xe2\x80\xa6";
  return isolated_name(collapsed);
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
