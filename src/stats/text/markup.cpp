#include "text/markup.hpp"

#include "text/utf8.hpp"

#include <string_view>

namespace complex32dynamic_stats {

std::string xml_escaped(const std::string &text) {
  std::string_view rest = text;
  std::string out;
  while (!rest.empty()) {
    const std::size_t length = utf8_sequence_length(rest);
    const char c = rest[0];
    if (length == 0 || (length == 1 && static_cast<unsigned char>(c) < 0x20 &&
                        c != '\t' && c != '\n')) {
      out += "\xef\xbf\xbd";
      rest.remove_prefix(1);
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

} // namespace complex32dynamic_stats
