#pragma once

// The series file read back: what run wrote, or what a host sent.

#include "model/series.hpp"

#include <string>
#include <string_view>

namespace complex32dynamic_stats {

// Reads a series file; anything but a whole series file of a known format
// version throws an InputError naming the file, and the line where there
// is one. So do a string longer than its field allows and more than
// most_runs runs. Reading takes time in proportion to the file's length,
// whatever it holds.
Series parse_series_file(std::string_view text, const std::string &file_name);

// The bytes of the series file at the path, which names it, with the
// refusals of reading one before it is parsed: not a regular file, larger
// than a series file may be.
std::string read_series_file_bytes(const std::string &path);

// Reads and parses the series file at the path, which names it.
Series read_series_file(const std::string &path);

} // namespace complex32dynamic_stats
