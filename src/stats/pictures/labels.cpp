/*
 * Makes long names fit a picture in two independent ways: by dropping the path parts that a set of
 * names shares, and by cutting one text down to its last characters. Labels come back in the order
 * of the names given, so callers may match them by index.
 */
#include "pictures/labels.hpp"

#include "text/utf8.hpp"

#include <algorithm>
#include <cstdint>

namespace complex32dynamic_stats {

namespace {

// Empty parts are dropped, so "/a//b/" gives just a and b.
std::vector<std::string> path_parts(const std::string &name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (c != '/' && c != '\\') {
      part += c;
      continue;
    }
    if (!part.empty())
      parts.push_back(part);
    part.clear();
  }
  if (!part.empty())
    parts.push_back(part);
  return parts;
}

} // namespace

std::string shortened(const std::string &text, std::size_t longest) {
  std::vector<std::size_t> starts;
  for (std::size_t k = 0; k < text.size(); ++k)
    if (!is_utf8_continuation(static_cast<unsigned char>(text[k])))
      starts.push_back(k);
  if (starts.size() <= longest)
    return text;
  // The dots take three of the characters allowed, so longest must be above 3. With 50 characters
  // and a limit of 40, the text from the character at index 13 on is kept, 37 in all.
  return "..." + text.substr(starts[starts.size() - (longest - 3)]);
}

std::vector<std::string>
distinct_labels(const std::vector<std::string> &names) {
  std::vector<std::vector<std::string>> parts;
  std::size_t fewest = SIZE_MAX;
  for (const std::string &name : names) {
    parts.push_back(path_parts(name));
    fewest = std::min(fewest, parts.back().size());
  }
  // A name without parts, such as "" or "/", has nothing to compare, so all names stay as they
  // are.
  if (names.empty() || fewest == 0)
    return names;
  auto shared = [&parts](auto part_of) {
    for (const auto &one : parts)
      if (part_of(one) != part_of(parts.front()))
        return false;
    return true;
  };
  // One part at least stays: the last, when every name is the same.
  std::size_t leading = 0;
  // For runs/a/x.txt and runs/b/x.txt, one leading and one trailing part are shared, which leaves
  // a and b. Counting both against the shortest name keeps the indexes in range and the two ends
  // from overlapping.
  while (leading + 1 < fewest &&
         shared([leading](const auto &one) { return one[leading]; }))
    ++leading;
  std::size_t trailing = 0;
  while (leading + trailing + 1 < fewest && shared([trailing](const auto &one) {
           return one[one.size() - 1 - trailing];
         }))
    ++trailing;
  std::vector<std::string> labels;
  for (const auto &one : parts) {
    std::string label;
    for (std::size_t k = leading; k < one.size() - trailing; ++k)
      label += (k == leading ? "" : "/") + one[k];
    labels.push_back(label);
  }
  return labels;
}

} // namespace complex32dynamic_stats
