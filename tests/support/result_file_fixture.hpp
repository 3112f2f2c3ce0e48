#pragma once

// A result file spelt out byte for byte, apart from
// src/common/result_format.hpp that the benchmark, the reader and the rest of
// the tests' support take it from: what the build with the scripted clock
// writes, with Linux's line ends. The tests that hold the benchmark's file and
// the reader to it fail on any change of the format.

#include <string_view>

namespace test_support {

inline constexpr std::string_view scripted_result_file =
    "Korvendal Benchmark Standard Complex Dynamic for x86_32bit system "
    "2006.08.08\n"
    "\n"
    "\n"
    "1. Numeric Simulation. <Integer>\n"
    "\n"
    "It spends: 0.00125431 Secs\n"
    "It is:     26.1243 M Executions/Secs\n"
    "\n"
    "2. Numeric Simulation. <Float>\n"
    "\n"
    "It spends: 2.71828 Secs\n"
    "It is:     0.0120547 M Executions/Secs\n"
    "\n"
    "3. DNA Simulation. <Logic>\n"
    "\n"
    "It spends: 0.000618034 Secs\n"
    "It is:     53.0197 M Executions/Secs\n";

} // namespace test_support
