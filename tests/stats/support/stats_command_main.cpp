// The program of the tool's tests end to end: its arguments are what runs
// a program of this build, nothing or the emulator.

#include "support/stats_tool.hpp"

#include <gtest/gtest.h>

int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  test_support::launcher.assign(argv + 1, argv + argc);
  return RUN_ALL_TESTS();
}
