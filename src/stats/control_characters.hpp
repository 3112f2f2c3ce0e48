#pragma once

// Bytes from files (a series' machine name, a run's message) reach the
// terminal only as text: a control character could colour, move or clear
// it, or hide what follows.

#include <string>
#include <string_view>

namespace complex32dynamic_stats {

// The text with every control character (below a space, and DEL) written
// as \xNN, such as \x1b for ESC; tabs and line ends stay where kept.
std::string escape_control_characters(std::string_view text,
                                      bool keep_line_ends);

} // namespace complex32dynamic_stats
