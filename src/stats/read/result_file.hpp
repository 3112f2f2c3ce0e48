#pragma once

// The result file that every run of the benchmark leaves in its working
// folder: 17 lines, LF or CR LF, three tests with two figures each.

#include "model/figures.hpp"
#include "result_format.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace complex32dynamic_stats {

using complex32dynamic::result_file_name;

// Reads the figures of one result file. Anything else, down to a figure
// that disagrees with its partner, throws an InputError naming the file and
// the line.
RunFigures parse_result_file(std::string_view text,
                             const std::string &file_name);

} // namespace complex32dynamic_stats
