#include "text/control_characters.hpp"

#include "text/utf8.hpp"

#include <cstddef>

namespace complex32dynamic_stats {

namespace {

void append_escaped(std::string &escaped, unsigned char byte) {
  constexpr const char *digits = "0123456789abcdef";
  escaped += "\\x";
  escaped += digits[byte >> 4];
  escaped += digits[byte & 0xf];
}

bool is_c1_control(unsigned code_or_byte) {
  return code_or_byte >= 0x80 && code_or_byte <= 0x9f;
}

} // namespace

std::string escape_control_characters(std::string_view text,
                                      bool keep_line_ends) {
  std::string escaped;
  escaped.reserve(text.size());
  while (!text.empty()) {
    const char c = text[0];
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      const bool kept = keep_line_ends && (c == '\n' || c == '\t');
      if (kept || (byte >= 0x20 && byte != 0x7f))
        escaped += c;
      else
        append_escaped(escaped, byte);
      text.remove_prefix(1);
      continue;
    }
    const std::size_t length = utf8_sequence_length(text);
    // U+0080 to U+009F, which a terminal may obey as C1 controls (CSI
    // among them), are two bytes: C2 and the control.
    const bool c1_character =
        length == 2 && byte == 0xc2 &&
        is_c1_control(static_cast<unsigned char>(text[1]));
    if (length > 0 && !c1_character) {
      escaped += text.substr(0, length);
      text.remove_prefix(length);
      continue;
    }
    if (c1_character) {
      append_escaped(escaped, byte);
      append_escaped(escaped, static_cast<unsigned char>(text[1]));
      text.remove_prefix(2);
      continue;
    }
    // A byte outside UTF-8: Latin-1 letters stay as they came, while the
    // bytes that an 8-bit terminal obeys as C1 controls are escaped.
    if (is_c1_control(byte))
      append_escaped(escaped, byte);
    else
      escaped += c;
    text.remove_prefix(1);
  }
  return escaped;
}

} // namespace complex32dynamic_stats
