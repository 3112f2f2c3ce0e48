#pragma once

// What a character of a name from a host is, as far as showing and
// comparing names needs: white space, and the characters that print as
// nothing.

#include <cstdint>
#include <string>
#include <string_view>

namespace complex32dynamic_stats {

// The code point of one well-formed UTF-8 character.
std::uint32_t code_point_of(std::string_view character);

// ASCII's white space and Unicode's spaces and line separators.
bool is_white_space(std::uint32_t point);

// Control characters and those that print as nothing: joiners, marks of
// direction, the byte-order mark, soft hyphens, variation selectors, tags.
bool is_invisible(std::uint32_t point);

// The text with each invisible character that is not a control written as
// \uXXXX (\UXXXXXXXX beyond the first plane), so that two names that differ
// by one are seen to differ; controls are escape_control_characters'.
std::string escape_invisible_characters(std::string_view text);

} // namespace complex32dynamic_stats
