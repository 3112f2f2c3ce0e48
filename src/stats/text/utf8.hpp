#pragma once

// Names from files and folders may be in any encoding: what is written as
// XML, or shortened, must know where a UTF-8 character starts and ends.

#include <cstddef>
#include <string_view>

namespace complex32dynamic_stats {

// The length of the well-formed UTF-8 character at the start of the text
// (1 for ASCII), or 0 if none starts there: a stray continuation byte, an
// overlong form, a surrogate, a sequence cut short.
std::size_t utf8_sequence_length(std::string_view text);

inline bool is_utf8_continuation(unsigned char byte) {
  return (byte & 0xc0) == 0x80;
}

} // namespace complex32dynamic_stats
