#pragma once

// A word of a command the tool suggests (its own name as started, a path),
// written so that a shell reads it back as one word, unchanged.

#include <optional>
#include <string>
#include <string_view>

namespace complex32dynamic_stats {

// As it came where it holds only letters, digits and _@%+=:,./-; else in
// single quotes, a quote inside written '\''.
std::string posix_shell_word(std::string_view word);
// For cmd.exe: as it came where it holds only letters (of any script),
// digits and _+:./\-~; else in double quotes. Windows allows no double
// quote in a path, so none is escaped.
std::string windows_shell_word(std::string_view word);
// The form of the shells of the system the tool runs on.
std::string shell_word(std::string_view word);

// A path as an argument of a command the tool suggests, in the form of the
// system's shells: after ./ where it begins with a dash, so that it is not
// read as an option; nothing where a terminal might not show it as it is:
// where it holds a control character (C0, DEL or C1, such as U+009B, which
// a terminal may take for the start of a command), a character that prints
// as nothing (a mark of direction, a joiner), white space other than the
// space, or bytes that are not UTF-8.
std::optional<std::string> shell_path(std::string_view path);

} // namespace complex32dynamic_stats
