#pragma once

// Runs the program under test as a child process in a folder of the test's
// choosing, with its standard input, output and error under the test's
// control.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

enum class ChildOutput {
  // Kept in a file and returned with the result.
  captured,
  // Kept with the standard error in one file, in the order written, and
  // returned as the output; the error comes back empty.
  captured_with_error,
  // A pipe whose reading end is already closed: the console went away.
  broken_pipe,
  // A device on which every write fails for lack of space (POSIX only).
  full_device,
};

struct ChildSpec {
  // The program and its arguments; the first element is run as it stands.
  std::vector<std::string> command;
  std::filesystem::path working_directory;
  // Holds the files that stand in for the child's output and error.
  std::filesystem::path scratch_directory;
  ChildOutput output = ChildOutput::captured;
  // Runs the child as an unprivileged user when the test runs as root, so
  // that file permissions apply to it (POSIX only). That user must be able
  // to reach the program and the working folder.
  bool unprivileged = false;
};

struct ChildResult {
  // The exit status, or -1 if the child was ended by a signal.
  int exit_code = -1;
  std::string output;
  std::string error;
};

class Child {
public:
  // Throws std::system_error, with the system's error code, if the child
  // cannot be started: its streams, its folder, its user or its program.
  explicit Child(const ChildSpec &spec);
  ~Child();
  Child(const Child &) = delete;
  Child &operator=(const Child &) = delete;

  // What the child has written to its captured output so far.
  std::string output_so_far() const;
  bool has_exited();
  // Sends the text to the child's standard input and ends that input.
  void finish_input(const std::string &text);
  ChildResult wait();
#ifndef _WIN32
  // Sends SIGINT, as Ctrl+C does.
  void interrupt();
  void send_signal(int signal);
#endif

private:
  struct Handles;
  ChildSpec spec_;
  std::unique_ptr<Handles> handles_;
  bool exited_ = false;
  int exit_code_ = -1;
};

// Runs the child to its end with the given standard input.
ChildResult run_child(const ChildSpec &spec, const std::string &input);

// A program built beside the running test, by its name without the
// platform's executable suffix.
std::filesystem::path program_path(const std::string &name);

// The user that unprivileged children run as (POSIX only).
inline constexpr unsigned unprivileged_user_id = 65534;

// A new empty folder in the system's temporary folder, for one test to use
// and remove.
std::filesystem::path create_scratch_directory();

std::string read_file(const std::filesystem::path &path);

} // namespace test_support
