/*
 * Reads lines of a node's name and its state into a list of distinct pairs, in the order they
 * first appear. Each line is split into words, the name is checked, and the state is reduced to a
 * lower-case word before pairs are compared. The first line that fails ends the read with an
 * InputError.
 */
#include "read/node_list.hpp"

#include "errors/input_error.hpp"
#include "read/input_file.hpp"
#include "text/lines.hpp"
#include "text/name_text.hpp"

#include <set>
#include <string_view>
#include <utility>

namespace complex32dynamic_stats {

namespace {

constexpr std::string_view blank = " \t\r";
// The signs sinfo writes after a state: not responding, powered down, and
// the rest of its flags.
constexpr std::string_view state_signs = "*~#!%$@^-+";

// The words of a line, split at runs of blank space.
std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  for (std::size_t start = line.find_first_not_of(blank);
       start != std::string_view::npos;) {
    const std::size_t end = line.find_first_of(blank, start);
    // On the line's last word end may be npos; substr then stops at the line's end, and the next
    // step ends the loop.
    words.push_back(line.substr(start, end - start));
    start = end == std::string_view::npos ? end
                                          : line.find_first_not_of(blank, end);
  }
  return words;
}

// The state's word, or nothing for what no scheduler writes.
std::string state_word(std::string_view state) {
  // The length is measured with the signs still on.
  if (state.size() > longest_node_state)
    return "";
  const std::size_t signs = state.find_first_of(state_signs);
  const std::string_view word = state.substr(0, signs);
  // Signs may only end the state: "down*" gives "down", but "down*x" is refused. A state of signs
  // alone leaves an empty word, which the caller refuses too.
  if (signs != std::string_view::npos &&
      state.find_first_not_of(state_signs, signs) != std::string_view::npos)
    return "";
  std::string lower;
  for (const char c : word) {
    // Folding case makes "IDLE" and "idle" one state, so they count as a repeat below.
    if (c >= 'A' && c <= 'Z')
      lower += static_cast<char>(c - 'A' + 'a');
    else if ((c >= 'a' && c <= 'z') || c == '_')
      lower += c;
    else
      return "";
  }
  return lower;
}

} // namespace

std::vector<ListedNode> read_node_list(const std::filesystem::path &path,
                                       const std::string &name) {
  // Each line with its state, its line end and some white space.
  constexpr std::size_t largest =
      most_listed_nodes * (longest_machine_name + longest_node_state + 8);
  const std::string text =
      read_input_file(path, name, largest, "is too large for a list of nodes");
  std::vector<ListedNode> nodes;
  std::set<std::pair<std::string, std::string>> seen;
  std::size_t listed = 0;
  const std::vector<std::string_view> lines =
      split_lines(without_byte_order_mark(text));
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string_view line = lines[k];
    const std::size_t line_number = k + 1;
    const std::vector<std::string_view> words = words_of(line);
    if (words.empty())
      continue;
    // Counted before repeats are dropped, so a repeated line uses up the limit too, while a blank
    // one does not.
    if (++listed > most_listed_nodes)
      throw InputError(name, "lists more than " +
                                 std::to_string(most_listed_nodes) + " nodes");
    if (words.size() != 2)
      throw InputError(name, line_number,
                       "not a node and its state (NAME STATE, as sinfo "
                       "--noheader --Node --format '%N %t' lists them)");
    const std::string node(words[0]);
    if (const std::string fault = machine_name_fault(node); !fault.empty())
      throw InputError(name, line_number, "a node's name " + fault);
    const std::string state = state_word(words[1]);
    if (state.empty())
      throw InputError(name, line_number,
                       "a node's state must be a word of letters, as sinfo "
                       "writes it (idle, drain, down*)");
    // The key is the pair: "n1 idle" and "n1 idle*" give one entry, but "n1 idle" and "n1 drain"
    // give two, so a node can appear more than once in the result.
    if (seen.emplace(node, state).second)
      nodes.push_back({node, state});
  }
  return nodes;
}

} // namespace complex32dynamic_stats
