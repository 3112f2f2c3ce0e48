#pragma once

// The result file that every run of the benchmark leaves in its working
// folder: 17 lines, LF or CR LF, three tests with two figures each.

#include "../../result_format.hpp"

#include <array>
#include <string>
#include <string_view>

namespace complex32dynamic_stats {

using complex32dynamic::result_file_name;

// The tests in the order of the result file, by the names the tool uses.
inline constexpr std::array<const char *, 3> test_names = {"integer", "float",
                                                           "dna"};

struct TestFigures {
  // "It spends": seconds for the whole test.
  double seconds = 0;
  // "It is": millions of iterations per second.
  double rate = 0;
};

using RunFigures = std::array<TestFigures, 3>;

// Reads the figures of one result file. Anything else, down to a figure
// that disagrees with its partner, throws an InputError naming the file and
// the line.
RunFigures parse_result_file(std::string_view text,
                             const std::string &file_name);

} // namespace complex32dynamic_stats
