/*
 * Cuts a text into lines as views into the caller's buffer, which must outlive them; nothing is
 * copied.
 */
#include "text/lines.hpp"

namespace complex32dynamic_stats {

std::string_view without_byte_order_mark(std::string_view text) {
  constexpr std::string_view mark = "\xef\xbb\xbf";
  if (text.starts_with(mark))
    text.remove_prefix(mark.size());
  return text;
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    while (line.ends_with('\r') || line.ends_with(' ') || line.ends_with('\t'))
      line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos)
      break;
    text.remove_prefix(end + 1);
  }
  // Only the run of empty lines at the end goes: "a\n\nb\n\n" gives "a", "" and "b", so indexes
  // still match line numbers.
  while (!lines.empty() && lines.back().empty())
    lines.pop_back();
  return lines;
}

} // namespace complex32dynamic_stats
