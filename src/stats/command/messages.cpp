#include "command/messages.hpp"

#include "text/control_characters.hpp"

#include <cstdio>
#include <string_view>

namespace complex32dynamic_stats {

namespace {

void print_message_line(std::string_view lead, const std::string &message) {
  std::string line = message;
  for (char &c : line)
    if (c == '\n' || c == '\r')
      c = ' ';
  line = std::string(lead) + escape_control_characters(line, false) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

} // namespace

void print_error(const std::string &message) {
  print_message_line(std::string(tool_name) + ": ", message);
}

void print_continuation(const std::string &message) {
  print_message_line("  ", message);
}

// JSON has escaped its strings already; every other format carries names
// from series files as they came.
bool write_report(const std::string &report) {
  const std::string text = escape_control_characters(report, true);
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
         std::fflush(stdout) == 0;
}

} // namespace complex32dynamic_stats
