#pragma once

// Bytes from files (a series' machine name, a run's message) reach the
// terminal only as text: a control character could colour, move or clear
// it, or hide what follows.

#include <string>
#include <string_view>

namespace complex32dynamic_stats {

// The text with every control character written as \xNN, such as \x1b for
// ESC: those below a space, DEL, and the C1 controls, both as UTF-8
// (U+009B is \xc2\x9b) and as lone bytes outside UTF-8 (\x9b). Tabs and
// line ends stay where kept; every other character stays as it came.
std::string escape_control_characters(std::string_view text,
                                      bool keep_line_ends);

} // namespace complex32dynamic_stats
