#include "text/name_text.hpp"

#include "text/control_characters.hpp"
#include "text/utf8.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

namespace complex32dynamic_stats {

namespace {

// U+2066 to U+2069 in UTF-8: E2 81 A6 to E2 81 A9.
constexpr std::string_view first_strong_isolate = "\xe2\x81\xa8";
constexpr std::string_view pop_directional_isolate = "\xe2\x81\xa9";

bool opens_isolate(std::string_view rest) {
  return rest.size() >= 3 && rest.starts_with("\xe2\x81") &&
         (rest[2] == '\xa6' || rest[2] == '\xa7' || rest[2] == '\xa8');
}

} // namespace

std::string name_as_is(const std::string &name) { return name; }

std::string isolated_name(const std::string &name) {
  if (std::all_of(name.begin(), name.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return name;
  std::string text(first_strong_isolate);
  std::size_t open = 0;
  for (std::string_view rest = name; !rest.empty();) {
    if (opens_isolate(rest)) {
      ++open;
    } else if (rest.starts_with(pop_directional_isolate)) {
      if (open == 0) {
        text += "\xef\xbf\xbd";
        rest.remove_prefix(pop_directional_isolate.size());
        continue;
      }
      --open;
    }
    text += rest.front();
    rest.remove_prefix(1);
  }
  for (; open > 0; --open)
    text += pop_directional_isolate;
  return text + std::string(pop_directional_isolate);
}

std::string text_name(const std::string &name) {
  return isolated_name(escape_control_characters(name, false));
}

std::string table_name(const std::string &name) {
  const std::string escaped = escape_control_characters(name, false);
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
    collapsed = collapsed.substr(0, starts[table_name_width - 1]) +
                "\xe2\x80\xa6";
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
