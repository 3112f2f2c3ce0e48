#include "text/markup.hpp"

#include "text/name_text.hpp"
#include "text/utf8.hpp"

#include <string_view>

namespace complex32dynamic_stats {

std::string xml_escaped(const std::string &text) {
  std::string_view rest = text;
  std::string out;
  while (!rest.empty()) {
    const std::size_t length = utf8_sequence_length(rest);
    const char c = rest[0];
    // XML 1.0 has no U+FFFE and U+FFFF, which are EF BF BE and EF BF BF.
    const bool not_a_character = length == 3 && rest.starts_with("\xef\xbf") &&
                                 (rest[2] == '\xbe' || rest[2] == '\xbf');
    // Nor do pages hold DEL and the C1 controls (C2 80 to C2 9F), which a
    // browser shows as nothing.
    const bool c1_control = length == 2 && c == '\xc2' &&
                            static_cast<unsigned char>(rest[1]) <= 0x9f;
    if (length == 0 || not_a_character || c1_control || c == 0x7f ||
        (length == 1 && static_cast<unsigned char>(c) < 0x20 && c != '\t' &&
         c != '\n')) {
      out += "\xef\xbf\xbd";
      rest.remove_prefix(length == 0 ? 1 : length);
      continue;
    }
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    default:
      out += rest.substr(0, length);
    }
    rest.remove_prefix(length);
  }
  return out;
}

std::string svg_name(const std::string &name) {
  return xml_escaped(isolated_name(name));
}

std::string html_name(const std::string &name) {
  // Isolated within as well: a U+2069 of its own could close the element's
  // isolate early, as it would the text's.
  return "<bdi>" + xml_escaped(isolated_name(name)) + "</bdi>";
}

} // namespace complex32dynamic_stats
