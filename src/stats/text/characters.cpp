/*
 * Decodes single UTF-8 characters to code points, sorts those by fixed ranges, and rewrites a text
 * so that its hidden or combining characters become visible ASCII escapes. The rewriting walks the
 * text one sequence at a time, decodes it and asks the range tests whether to escape or copy it.
 * No state is kept between calls.
 */
#include "text/characters.hpp"

#include "text/utf8.hpp"

#include <cstdio>

namespace complex32dynamic_stats {

// The character must be non-empty and already checked: its first byte is read at once, and
// malformed bytes would give a meaningless number.
std::uint32_t code_point_of(std::string_view character) {
  const auto first = static_cast<unsigned char>(character[0]);
  if (character.size() == 1)
    return first;
  // The mask drops the length bits of the lead byte. For C3 A9 it is 0xff >> 3 = 0x1f, leaving 3;
  // the loop then gives (3 << 6) | 0x29 = 0xe9.
  std::uint32_t point = first & (0xffu >> (character.size() + 1));
  for (std::size_t k = 1; k < character.size(); ++k)
    point = (point << 6) | (static_cast<unsigned char>(character[k]) & 0x3fu);
  return point;
}

bool is_white_space(std::uint32_t point) {
  return point == ' ' || (point >= '\t' && point <= '\r') || point == 0x85 ||
         point == 0xa0 || point == 0x1680 ||
         (point >= 0x2000 && point <= 0x200a) || point == 0x2028 ||
         point == 0x2029 || point == 0x202f || point == 0x205f ||
         point == 0x3000;
}

bool is_invisible(std::uint32_t point) {
  return point < 0x20 || (point >= 0x7f && point <= 0x9f) || point == 0xad ||
         point == 0x34f || point == 0x61c || point == 0x115f ||
         point == 0x1160 || point == 0x17b4 || point == 0x17b5 ||
         (point >= 0x180b && point <= 0x180f) ||
         (point >= 0x200b && point <= 0x200f) ||
         (point >= 0x202a && point <= 0x202e) ||
         (point >= 0x2060 && point <= 0x206f) || point == 0x3164 ||
         (point >= 0xfe00 && point <= 0xfe0f) || point == 0xfeff ||
         point == 0xffa0 || (point >= 0xfff0 && point <= 0xfff8) ||
         (point >= 0xe0000 && point <= 0xe0fff);
}

bool is_combining_diacritic(std::uint32_t point) {
  return (point >= 0x300 && point <= 0x36f) ||
         (point >= 0x1ab0 && point <= 0x1aff) ||
         (point >= 0x1dc0 && point <= 0x1dff) ||
         (point >= 0x20d0 && point <= 0x20ff) ||
         (point >= 0xfe20 && point <= 0xfe2f);
}

std::string escape_lookalike_characters(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = utf8_sequence_length(text);
    // ASCII and bytes that start no valid sequence (length 0) are copied singly, so the loop
    // always advances and code_point_of sees only whole sequences.
    if (length < 2) {
      escaped += text.front();
      text.remove_prefix(1);
      continue;
    }
    const std::uint32_t point = code_point_of(text.substr(0, length));
    // Controls are escape_control_characters' to write.
    // The line and paragraph separators end a line in some viewers of
    // text and Markdown, where a name could forge a line of its own.
    if ((is_invisible(point) && point > 0x9f) ||
        is_combining_diacritic(point) || point == 0x2028 || point == 0x2029) {
      // The longest escape, such as \U000E0001, takes ten characters and the closing null.
      char code[16];
      std::snprintf(code, sizeof code, point > 0xffff ? "\\U%08X" : "\\u%04X",
                    static_cast<unsigned>(point));
      escaped += code;
    } else {
      escaped += text.substr(0, length);
    }
    text.remove_prefix(length);
  }
  return escaped;
}

} // namespace complex32dynamic_stats
