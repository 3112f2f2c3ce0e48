// How the program writes its report, seen in its system calls: every line in
// a single write, and the two outputs interleaved in the order of the run.

#include "support/report.hpp"
#include "support/subprocess.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <utility>

using namespace test_support;

namespace fs = std::filesystem;

namespace {

std::string strace;

// One write of the traced program: 'C' for the console, 'F' for the result
// file, '?' for anything else, and the bytes written.
using Write = std::pair<char, std::string>;

std::string unescape(const std::string &text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      bytes += text[i];
      continue;
    }
    const char escaped = text[++i];
    bytes += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
  }
  return bytes;
}

std::vector<Write> writes_in_trace(const std::string &trace) {
  static const std::regex open(
      R"re(open(?:at)?\(.*"results_complex_dynamic_32\.txt".* = (\d+))re");
  static const std::regex write(
      R"re(write\((\d+), "((?:[^"\\]|\\.)*)"(\.*),)re");
  std::string file_descriptor = "none";
  std::vector<Write> writes;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_search(line, match, open))
      file_descriptor = match[1];
    if (!std::regex_search(line, match, write))
      continue;
    const char output = match[1] == "1"               ? 'C'
                        : match[1] == file_descriptor ? 'F'
                                                      : '?';
    writes.emplace_back(output, unescape(match[2]) + std::string(match[3]));
  }
  return writes;
}

// One write per line, block by block; a block for both outputs goes to the
// console first.
std::vector<Write> writes_of_run(const RunDescription &run) {
  std::vector<Write> writes;
  for (const Block &block : run) {
    for (char output : {'C', 'F'}) {
      const Destination only =
          output == 'C' ? Destination::console : Destination::file;
      if (block.destination != only && block.destination != Destination::both)
        continue;
      for (const std::string &line : block.lines)
        writes.emplace_back(output, line + "\n");
    }
  }
  return writes;
}

TEST(Writes, EachLineWholeInTheOrderOfTheRun) {
  const fs::path root = create_scratch_directory();
  fs::create_directories(root / "work");
  const fs::path trace = root / "trace";
  const ChildSpec spec{
      {strace, "-f", "-qq", "-s", "4096", "-e", "trace=open,openat,write", "-e",
       "signal=none", "-o", trace.string(), "--",
       program_path("complex32dynamic_scripted_clock").string()},
      root / "work",
      root};

  const ChildResult result = run_child(spec, "\n");
  // strace says so when the system forbids tracing (a container, a seccomp
  // filter, Yama's ptrace_scope).
  if (result.exit_code != 0 &&
      result.error.find("ptrace") != std::string::npos) {
    fs::remove_all(root);
    GTEST_SKIP() << "ptrace is not permitted here, so the writes cannot be "
                    "seen:\n"
                 << result.error;
  }

  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(writes_in_trace(read_file(trace)),
            writes_of_run(describe_run(scripted_figures)));
  fs::remove_all(root);
}

} // namespace

int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the cases, as ctest does before it runs them, needs no strace.
  if (argc == 2) {
    strace = argv[1];
  } else if (!GTEST_FLAG_GET(list_tests)) {
    std::fprintf(stderr, "usage: %s STRACE\n", argv[0]);
    return 2;
  }
  return RUN_ALL_TESTS();
}
