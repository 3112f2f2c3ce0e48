// The child processes of the tests on POSIX systems.

#include "start_process.hpp"
#include "subprocess.hpp"
#include "subprocess_common.hpp"

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <system_error>

namespace test_support {

namespace fs = std::filesystem;
namespace system_calls = complex32dynamic_system;
using namespace subprocess_common;

// The input descriptor is the pipe's writing end, and -1 once it is closed.
struct Child::Handles {
  pid_t pid;
  int input;
};

namespace {

int open_file(const fs::path &path, int flags) {
  // The mode counts only when O_CREAT makes a new file. O_CLOEXEC keeps the descriptor itself from
  // passing into a started program.
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0)
    fail("cannot open " + path.string());
  return fd;
}

} // namespace

Child::Child(const ChildSpec &spec) : spec_(spec) {
  // Input sent to a child that has already exited must not end the test.
  std::signal(SIGPIPE, SIG_IGN);

  int input[2];
  // Close-on-exec matters most for the writing end: a child holding its own copy would never see
  // its input end.
  if (pipe2(input, O_CLOEXEC) != 0)
    fail("cannot create a pipe");
  int output = -1;
  switch (spec.output) {
  case ChildOutput::captured:
  case ChildOutput::captured_with_error:
    output = open_file(output_path(spec), O_WRONLY | O_CREAT | O_TRUNC);
    break;
  case ChildOutput::broken_pipe: {
    int pipe_ends[2];
    if (pipe2(pipe_ends, O_CLOEXEC) != 0)
      fail("cannot create a pipe");
    // With the only reading end closed before the start, the child's very first write finds nobody
    // listening.
    close(pipe_ends[0]);
    output = pipe_ends[1];
    break;
  }
  case ChildOutput::full_device:
    output = open_file("/dev/full", O_WRONLY);
    break;
  }
  // Created even when both streams share the output file, so that wait finds it empty.
  const int error = open_file(error_path(spec), O_WRONLY | O_CREAT | O_TRUNC);
  const int child_error =
      spec.output == ChildOutput::captured_with_error ? output : error;
  system_calls::ProcessStart start = process_start(spec);
  start.input = input[0];
  start.output = output;
  start.error = child_error;
  // Only root may switch to another user; otherwise the request is passed over and the child keeps
  // the test's user.
  if (spec.unprivileged && geteuid() == 0)
    start.user_id = unprivileged_user_id;
  system_calls::StartedProcess process = system_calls::start_process(start);
  system_calls::confirm_start(process);
  // The parent's copies go whether or not the start succeeded; only the writing end of the input
  // is still needed.
  close(input[0]);
  close(output);
  close(error);
  if (process.failure) {
    close(input[1]);
    // A positive id means a process existed before the step that failed, so it is reaped here and
    // leaves no zombie.
    if (process.id > 0)
      waitpid(process.id, nullptr, 0);
    // The closes and waitpid above may have changed errno, which fail reads, so the recorded error
    // is put back.
    errno = process.failure->error;
    switch (process.failure->step) {
    case system_calls::StartStep::create_pipe:
      fail("cannot create a pipe");
    case system_calls::StartStep::create_process:
      fail("cannot fork");
    default:
      fail("cannot start " + spec.command.front() + ": cannot " +
           system_calls::describe(process.failure->step));
    }
  }
  // Set last: if the constructor throws earlier, the destructor does not run, so it can rely on
  // handles_.
  handles_.reset(new Handles{process.id, input[1]});
}

Child::~Child() {
  if (handles_->input >= 0)
    close(handles_->input);
  // Once reaped, the id may belong to another process, so the kill is only for a child not yet
  // waited for.
  if (!exited_) {
    kill(handles_->pid, SIGKILL);
    waitpid(handles_->pid, nullptr, 0);
  }
}

namespace {

int exit_code_of(int status) {
  // A child that calls exit(3) gives 3; one ended by SIGKILL gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

bool Child::has_exited() {
  int status = 0;
  // WNOHANG makes waitpid return 0 while the child runs. A status can be collected only once, so
  // it is stored for wait and the destructor.
  if (!exited_ && waitpid(handles_->pid, &status, WNOHANG) == handles_->pid) {
    exit_code_ = exit_code_of(status);
    exited_ = true;
  }
  return exited_;
}

void Child::finish_input(const std::string &text) {
  // The child may have exited already; what it never reads is of no matter.
  [[maybe_unused]] const ssize_t written =
      write(handles_->input, text.data(), text.size());
  close(handles_->input);
  // Marks the end as closed, so the destructor does not close a number that may since have been
  // reused.
  handles_->input = -1;
}

void Child::interrupt() { send_signal(SIGINT); }

void Child::send_signal(int signal) { kill(handles_->pid, signal); }

ChildResult Child::wait() {
  // Blocks until the child ends, unless has_exited already collected the status. The files are
  // read only afterwards, when the child has finished writing.
  if (!exited_) {
    int status = 0;
    waitpid(handles_->pid, &status, 0);
    exit_code_ = exit_code_of(status);
    exited_ = true;
  }
  return {exit_code_, read_file(output_path(spec_)),
          read_file(error_path(spec_))};
}

const char *const subprocess_common::executable_suffix = "";

} // namespace test_support
