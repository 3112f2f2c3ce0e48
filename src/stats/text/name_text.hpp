#pragma once

// Names from outside, as each report writes them: a host name, a processor's
// name or a file name may hold a line end that would forge a row, a "|"
// that would add a cell, or a right-to-left override that would turn the
// figures beside it around. Each format has one function, used wherever a
// name enters its text.

#include <cstddef>
#include <string>

namespace complex32dynamic_stats {

// The longest name run records for a machine, in bytes.
inline constexpr std::size_t longest_machine_name = 200;

// Why the text cannot name a machine ("must be 1 to 200 bytes long", "must
// not hold control characters"), or nothing when it can: the rule of
// run --name, and of the names rank is told to expect.
std::string machine_name_fault(const std::string &text);

// How a format writes a name; the shared wording of the reports takes one.
using NameStyle = std::string (*)(const std::string &name);

// As it came, for JSON and CSV, which quote it themselves.
std::string name_as_is(const std::string &name);

// Every control character as \xNN (see escape_control_characters), every
// other invisible character as \uXXXX (see escape_lookalike_characters),
// marks of direction and isolates among them,
// then, if it holds anything but ASCII, between U+2068 and U+2069 (first
// strong isolate, pop directional isolate), so that no character of it
// changes the direction of the text around it.
std::string isolated_name(const std::string &name);

// For the text reports: every control character as \xNN, line ends and
// tabs included, isolated.
std::string text_name(const std::string &name);

// The name as every report shows it, which is how two names are told apart:
// control characters as \xNN and look-alike ones as \uXXXX, each run of
// white space one space, none at either end. Two machines whose names show
// the same are given the same name, so that none can pass for another.
std::string shown_name(const std::string &name);

// For a cell of a text table: the shown name, isolated, at most
// table_name_width characters: where it is longer, its first
// table_name_head characters, an ellipsis, and its last ones, so that no
// row grows past a terminal's width, where the terminal would wrap the rest
// into what reads as a row of its own. The whole name is in the report's
// list of machines.
inline constexpr std::size_t table_name_width = 40;
inline constexpr std::size_t table_name_head = 24;
std::string table_name(const std::string &name);

// For markdown: every ASCII character that markdown or HTML reads as markup
// (\ | < > & [ ] ! ` * _) escaped with a "\", then as for text.
std::string markdown_name(const std::string &name);

} // namespace complex32dynamic_stats
