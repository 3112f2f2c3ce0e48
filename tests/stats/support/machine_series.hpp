#pragma once

// What the tests of rank read: series files of a fleet's machines, and the
// paths of the folder results as the tool names them.

#include <cstddef>
#include <string>

namespace test_support {

// A series file of a machine whose runs take seconds, growing a little
// run by run, in all three tests.
std::string series_of(const std::string &host, double seconds,
                      std::size_t runs = 12,
                      const std::string &sha256 = std::string(64, 'a'),
                      const std::string &name = "");

// A file of the folder results as the tool names it, with the system's
// separator.
std::string in_results(const std::string &file);

} // namespace test_support
