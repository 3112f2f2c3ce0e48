#include "text/name_text.hpp"

#include "text/control_characters.hpp"

#include <algorithm>
#include <string_view>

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

std::string markdown_name(const std::string &name) {
  std::string escaped;
  escaped.reserve(name.size());
  for (const char c : name) {
    if (c == '\\' || c == '|')
      escaped += '\\';
    escaped += c;
  }
  return text_name(escaped);
}

} // namespace complex32dynamic_stats
