/*
 * Copies text byte by byte, spelling control bytes out in hex.
 */
#include "control_characters.hpp"

namespace complex32dynamic_stats {

std::string escape_control_characters(std::string_view text,
                                      bool keep_line_ends) {
  constexpr const char *digits = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    // Unsigned, so that bytes from 0x80 up, as in UTF-8, pass the test below even where char is
    // signed.
    const auto byte = static_cast<unsigned char>(c);
    const bool kept = keep_line_ends && (c == '\n' || c == '\t');
    if (kept || (byte >= 0x20 && byte != 0x7f)) {
      escaped += c;
      continue;
    }
    escaped += "\\x";
    escaped += digits[byte >> 4];
    escaped += digits[byte & 0xf];
  }
  return escaped;
}

} // namespace complex32dynamic_stats
