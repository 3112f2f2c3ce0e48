#pragma once

// The names of series in a picture, where a row has room for a few dozen
// characters and a path may be long.

#include <cstddef>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

// Names that tell the series apart, each as short as may be: the parts of
// the paths that all of them share at the start or the end are left out.
std::vector<std::string> distinct_labels(const std::vector<std::string> &names);

// The text shortened to at most longest characters, keeping its end, which
// names a path, and cutting UTF-8 only between characters.
std::string shortened(const std::string &text, std::size_t longest);

} // namespace complex32dynamic_stats
