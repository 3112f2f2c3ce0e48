/*
 * Decodes one character from its lead byte, which sets the length and the lowest code that length
 * may carry, then checks the finished code.
 */
#include "text/utf8.hpp"

namespace complex32dynamic_stats {

std::size_t utf8_sequence_length(std::string_view text) {
  if (text.empty())
    return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80)
    return 1;
  std::size_t length = 0;
  unsigned lowest = 0;
  // 0xc0 and 0xc1 are left out because they could only begin overlong forms.
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    lowest = 0x80;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    lowest = 0x800;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    lowest = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length)
    return 0;
  // The mask keeps the lead's payload bits: c3 a9 gives 3, then 3 << 6 | 0x29 = 0xe9.
  unsigned code = lead & (0x7fu >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if (!is_utf8_continuation(next))
      return 0;
    code = code << 6 | (next & 0x3fu);
  }
  const bool surrogate = code >= 0xd800 && code <= 0xdfff;
  if (code < lowest || code > 0x10ffff || surrogate)
    return 0;
  return length;
}

} // namespace complex32dynamic_stats
