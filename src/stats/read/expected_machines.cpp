/*
 * Turns a text of one machine name a line into a list without repeats. The whole text is read
 * first, then each line is trimmed, checked and added in order, so the first bad line ends the
 * read with an InputError and no partial list is returned.
 */
#include "read/expected_machines.hpp"

#include "errors/input_error.hpp"
#include "read/input_file.hpp"
#include "text/lines.hpp"
#include "text/name_text.hpp"

#include <string_view>
#include <unordered_set>
#include <vector>

namespace complex32dynamic_stats {

std::vector<std::string>
read_expected_machines(const std::filesystem::path &path,
                       const std::string &name) {
  // Each name with its line end and some white space around it.
  constexpr std::size_t largest =
      most_expected_machines * (longest_machine_name + 8);
  const std::string text = read_input_file(
      path, name, largest, "is too large for a list of machines");
  std::vector<std::string> names;
  std::unordered_set<std::string_view> seen;
  // A byte-order mark, as some editors save a list, is no part of the
  // first name.
  const std::vector<std::string_view> lines =
      split_lines(without_byte_order_mark(text));
  for (std::size_t k = 0; k < lines.size(); ++k) {
    std::string_view line = lines[k];
    const std::size_t line_number = k + 1;
    constexpr std::string_view space = " \t\r";
    const std::size_t first = line.find_first_not_of(space);
    if (first == std::string_view::npos)
      continue;
    // For "  n1 \r" the first kept character is at 2 and the last at 3, so 3 - 2 + 1 = 2
    // characters remain.
    line = line.substr(first, line.find_last_not_of(space) - first + 1);
    const std::string machine(line);
    if (const std::string fault = machine_name_fault(machine); !fault.empty())
      throw InputError(name, line_number, "a machine's name " + fault);
    // The set holds views into text, which must stay alive and unchanged while the loop runs.
    if (!seen.insert(line).second)
      continue;
    // Tested after the repeat check, so repeated names don't count towards the limit.
    if (names.size() == most_expected_machines)
      throw InputError(name, "lists more than " +
                                 std::to_string(most_expected_machines) +
                                 " machines");
    names.push_back(machine);
  }
  return names;
}

} // namespace complex32dynamic_stats
