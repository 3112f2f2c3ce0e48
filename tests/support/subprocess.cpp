/*
 * Turns a child's spec into the stream files and start parameters that the platform halves use,
 * and runs a child from start to end in one call. The Child constructor creates its files at the
 * paths given here and wait reads them back from the same paths, so both must go through these
 * helpers.
 */
#include "subprocess.hpp"

#include "executable_directory.hpp"
#include "read_file.hpp"
#include "start_process.hpp"
#include "subprocess_common.hpp"

#include <cerrno>
#include <random>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace test_support {

namespace fs = std::filesystem;
namespace system_calls = complex32dynamic_system;

namespace subprocess_common {

fs::path output_path(const ChildSpec &spec) {
  return spec.scratch_directory / "output";
}

fs::path error_path(const ChildSpec &spec) {
  return spec.scratch_directory / "error";
}

// The code is read first thing, before anything that builds the exception can replace it.
[[noreturn]] void fail(const std::string &what) {
#ifdef _WIN32
  const int error = static_cast<int>(GetLastError());
#else
  const int error = errno;
#endif
  throw std::system_error(error, std::system_category(), what);
}

system_calls::ProcessStart process_start(const ChildSpec &spec) {
  system_calls::ProcessStart start;
  start.program = spec.command.front();
  // The command must not be empty: {"prog", "a", "b"} gives the program prog and the arguments a
  // and b.
  start.arguments.assign(spec.command.begin() + 1, spec.command.end());
  start.search_path = true;
  start.working_directory = spec.working_directory;
  return start;
}

} // namespace subprocess_common

using namespace subprocess_common;

std::string read_file(const fs::path &path) {
  // No value becomes empty text, so callers cannot tell it from an empty file.
  return system_calls::read_file(path).value_or("");
}

std::string Child::output_so_far() const {
  return read_file(output_path(spec_));
}

ChildResult run_child(const ChildSpec &spec, const std::string &input) {
  Child child(spec);
  // Ending the input comes before the wait, or a child that reads to the end of its input would
  // never exit.
  child.finish_input(input);
  return child.wait();
}

fs::path program_path(const std::string &name) {
  const fs::path folder = system_calls::executable_directory();
  if (folder.empty())
    throw std::runtime_error("cannot find the folder of the running test");
  // Each platform half defines the suffix: "demo" becomes demo.exe on Windows and stays demo on
  // POSIX.
  return folder / (name + executable_suffix);
}

fs::path create_scratch_directory() {
  std::random_device random;
  const fs::path directory =
      fs::temp_directory_path() /
      ("complex32dynamic-test-" + std::to_string(random()));
  fs::create_directories(directory);
  return directory;
}

} // namespace test_support
