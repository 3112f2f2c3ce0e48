/*
 * Writes a word bare if its bytes pass a list kept for each shell, else in that shell's quotes. A
 * path is first checked one UTF-8 character at a time and yields nothing if one fails. What passes
 * goes through the same quoting, picked at compile time.
 */
#include "text/shell_word.hpp"

#include "text/characters.hpp"
#include "text/utf8.hpp"

#include <cstdint>

namespace complex32dynamic_stats {

namespace {

// Whether every byte of the word is an ASCII letter or digit, one of the
// punctuation, or (where allowed) a byte of a letter outside ASCII.
bool is_plain(std::string_view word, std::string_view punctuation,
              bool beyond_ascii) {
  // Written bare, an empty word would vanish from the command; quoted, it stays an argument.
  if (word.empty())
    return false;
  for (const char c : word) {
    const bool alphanumeric = (c >= 'a' && c <= 'z') ||
                              (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    const bool outside_ascii = static_cast<unsigned char>(c) >= 0x80;
    if (!alphanumeric && !(beyond_ascii && outside_ascii) &&
        punctuation.find(c) == std::string_view::npos)
      return false;
  }
  return true;
}

} // namespace

std::string posix_shell_word(std::string_view word) {
  if (is_plain(word, "_@%+=:,./-", false))
    return std::string(word);
  std::string quoted = "'";
  for (const char c : word) {
    // Closes the quotes, adds an escaped quote and reopens them: it's becomes 'it'\''s'.
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  quoted += '\'';
  return quoted;
}

std::string windows_shell_word(std::string_view word) {
  if (is_plain(word, "_+:./\\-~", true))
    return std::string(word);
  std::string quoted = "\"";
  quoted += word;
  quoted += '"';
  return quoted;
}

std::string shell_word(std::string_view word) {
#ifdef _WIN32
  return windows_shell_word(word);
#else
  return posix_shell_word(word);
#endif
}

std::optional<std::string> shell_path(std::string_view path) {
  for (std::string_view rest = path; !rest.empty();) {
    const std::size_t length = utf8_sequence_length(rest);
    // Must return here: removing a prefix of length 0 would loop forever.
    if (length == 0)
      return std::nullopt;
    const std::uint32_t point = code_point_of(rest.substr(0, length));
    if (is_invisible(point) || (is_white_space(point) && point != ' '))
      return std::nullopt;
    rest.remove_prefix(length);
  }
  // Prefixed before quoting, so that "-a b" becomes './-a b' on POSIX.
  if (path.starts_with('-'))
    return shell_word("./" + std::string(path));
  return shell_word(path);
}

} // namespace complex32dynamic_stats
