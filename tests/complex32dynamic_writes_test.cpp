// How the program writes its report, seen in its system calls: every line in
// a single write, and the two outputs interleaved in the order of the run.

#include "support/report.hpp"
#include "support/subprocess.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <utility>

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

// Console and file lines as the run interleaves them: so many console
// lines, then so many file lines, and so on.
std::vector<Write> writes_of_run(const Lines &console, const Lines &file) {
  constexpr std::pair<char, int> order[] = {
      {'C', 5}, {'F', 3}, {'C', 10}, {'F', 2}, {'C', 2},
      {'F', 2}, {'C', 3}, {'F', 3},  {'C', 2}, {'F', 2},
      {'C', 3}, {'F', 3}, {'C', 2},  {'F', 2}, {'C', 6}};
  std::vector<Write> writes;
  auto next_console = console.begin();
  auto next_file = file.begin();
  for (auto [output, count] : order) {
    auto &next = output == 'C' ? next_console : next_file;
    for (int i = 0; i < count; ++i)
      writes.emplace_back(output, *next++ + "\n");
  }
  EXPECT_EQ(next_console, console.end());
  EXPECT_EQ(next_file, file.end());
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

  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(writes_in_trace(read_file(trace)),
            writes_of_run(expected_console(scripted_figures),
                          expected_result_file(scripted_figures)));
  fs::remove_all(root);
}

} // namespace

int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s STRACE\n", argv[0]);
    return 2;
  }
  strace = argv[1];
  return RUN_ALL_TESTS();
}
