#pragma once

// The result file that every run of the benchmark leaves in its working
// folder: 17 lines, LF or CR LF, three tests with two figures each.

#include "../../result_format.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace complex32dynamic_stats {

using complex32dynamic::result_file_name;

// The tests in the order of the result file, by the names the tool uses:
// the one list of them that every count of tests comes from.
inline constexpr std::array<const char *,
                            complex32dynamic::section_titles.size()>
    test_names = {"integer", "float", "dna"};
inline constexpr std::size_t test_count = test_names.size();

// A value for each test, in the order of test_names.
template <typename Value> using PerTest = std::array<Value, test_count>;

struct TestFigures {
  // "It spends": seconds for the whole test.
  double seconds = 0;
  // "It is": millions of iterations per second.
  double rate = 0;
};

using RunFigures = PerTest<TestFigures>;

// Reads the figures of one result file. Anything else, down to a figure
// that disagrees with its partner, throws an InputError naming the file and
// the line.
RunFigures parse_result_file(std::string_view text,
                             const std::string &file_name);

} // namespace complex32dynamic_stats
