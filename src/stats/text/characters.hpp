#pragma once

// What a character of a name from a host is, as far as showing and
// comparing names needs: white space, the characters that print as nothing,
// and the marks that make a letter look like another.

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

// The marks of the blocks of combining diacritics, such as U+0301: "e"
// followed by it looks the same as "\u00e9", a letter of its own.
bool is_combining_diacritic(std::uint32_t point);

// The text with each invisible character that is not a control, each
// combining diacritic, and the line and paragraph separators (U+2028,
// U+2029), written as \uXXXX (\UXXXXXXXX beyond the first
// plane), so that two names that differ by one are seen to differ, and a
// name written decomposed is not taken for its composed twin; controls are
// escape_control_characters'. The marks of scripts that need them, in those
// scripts' own blocks, are left as they are.
std::string escape_lookalike_characters(std::string_view text);

} // namespace complex32dynamic_stats
