#pragma once

// What the tests of show and compare read: two folders of result files, a
// series from a machine with long names, and the reports' text with its
// wrapped lines joined.

#include "support/stats_tool.hpp"

#include <cstddef>
#include <string>

namespace test_support {

inline constexpr const char *long_path =
    "/opt/benchmarks/complex32dynamic-builds/2026-12-15/"
    "release-with-debug-info/complex32dynamic";

// A series from a machine with long names, short and wide enough to draw
// every warning.
std::string long_winded_series(const std::string &cpu, double seconds,
                               bool on_windows = false);

// The text with its wrapped lines joined again.
std::string unwrapped(const std::string &text);

// The lines of a text.
std::size_t line_count(const std::string &text);

// A name whose cut must fall between whole UTF-8 characters.
std::string accented_name();

// A scratch folder with base and new, twelve result files each, new a
// fifth faster.
class Reports : public StatsTool {
protected:
  void SetUp() override {
    StatsTool::SetUp();
    write_result_folder("base", 12, 0.00100, 0.00001);
    write_result_folder("new", 12, 0.00080, 0.00001);
  }
};

} // namespace test_support
