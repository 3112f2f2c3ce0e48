/*
 * Runs a program as a child of the test, feeding its standard input through a pipe and sending its
 * standard output and error to files in the scratch folder. run_child shows the usual order: start
 * the child, finish its input, wait for its result. Child is written twice, for Windows with
 * handles and for other systems with process ids, and both keep the same rules. Once the exit is
 * recorded in exited_, the exit code is kept and the process is not waited for again. Destroying a
 * Child that has not been seen to exit kills it.
 */
#include "subprocess.hpp"

#include "executable_directory.hpp"
#include "read_file.hpp"
#include "start_process.hpp"

#include <cerrno>
#include <random>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace test_support {

namespace fs = std::filesystem;
namespace system_calls = complex32dynamic_system;

namespace {

// A file rather than a pipe: the child never blocks because the test has not read its output yet,
// and the output can be read while it runs. Two children with the same scratch folder would write
// over each other.
fs::path output_path(const ChildSpec &spec) {
  return spec.scratch_directory / "output";
}

fs::path error_path(const ChildSpec &spec) {
  return spec.scratch_directory / "error";
}

// Takes the code that the last failed system call left, so call it before anything else can change
// that code.
[[noreturn]] void fail(const std::string &what) {
#ifdef _WIN32
  const int error = static_cast<int>(GetLastError());
#else
  const int error = errno;
#endif
  throw std::system_error(error, std::system_category(), what);
}

// The program and its arguments as the start wants them.
system_calls::ProcessStart process_start(const ChildSpec &spec) {
  system_calls::ProcessStart start;
  // The command must hold at least the program; front() of an empty one is undefined.
  start.program = spec.command.front();
  start.arguments.assign(spec.command.begin() + 1, spec.command.end());
  start.search_path = true;
  start.working_directory = spec.working_directory;
  return start;
}

} // namespace

std::string read_file(const fs::path &path) {
  return system_calls::read_file(path).value_or("");
}

// Text that the child still holds in its own buffers is not there yet.
std::string Child::output_so_far() const {
  return read_file(output_path(spec_));
}

ChildResult run_child(const ChildSpec &spec, const std::string &input) {
  Child child(spec);
  child.finish_input(input);
  return child.wait();
}

#ifdef _WIN32

// The input is null once finish_input has closed it, which tells the destructor to leave it alone.
struct Child::Handles {
  HANDLE process;
  HANDLE input;
};

namespace {

// Sharing lets the test read the file while the child has it open, and CREATE_ALWAYS empties what
// an earlier child left there.
HANDLE create_file(const fs::path &path, SECURITY_ATTRIBUTES &inherit) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    fail("cannot create " + path.string());
  return file;
}

} // namespace

Child::Child(const ChildSpec &spec) : spec_(spec) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE input_read = nullptr;
  HANDLE input_write = nullptr;
  if (!CreatePipe(&input_read, &input_write, &inherit, 0))
    fail("cannot create a pipe");
  // The child must not inherit the writing end: holding it open itself, it would never see the end
  // of its input.
  SetHandleInformation(input_write, HANDLE_FLAG_INHERIT, 0);

  HANDLE output = nullptr;
  switch (spec.output) {
  case ChildOutput::captured:
  case ChildOutput::captured_with_error:
    output = create_file(output_path(spec), inherit);
    break;
  case ChildOutput::broken_pipe: {
    HANDLE output_read = nullptr;
    if (!CreatePipe(&output_read, &output, &inherit, 0))
      fail("cannot create a pipe");
    // With the only reading end closed before the child starts, its writes to standard output
    // fail.
    CloseHandle(output_read);
    break;
  }
  case ChildOutput::full_device:
    throw std::logic_error("Windows has no full device");
  }
  // Created even when the errors go to the output, so that wait() finds an empty file and not the
  // text of an earlier child.
  HANDLE error = create_file(error_path(spec), inherit);
  if (spec.output == ChildOutput::captured_with_error) {
    CloseHandle(error);
    error = nullptr;
  }

  system_calls::ProcessStart start = process_start(spec);
  start.input = input_read;
  start.output = output;
  // When captured together, both streams use one handle and so one position in the file, and
  // neither overwrites the other.
  start.error = error != nullptr ? error : output;
  const system_calls::StartedProcess process =
      system_calls::start_process(start);
  CloseHandle(input_read);
  CloseHandle(output);
  if (error != nullptr)
    CloseHandle(error);
  // The destructor does not run for a constructor that throws, so the end of the pipe still open
  // is closed here.
  if (process.failure) {
    CloseHandle(input_write);
    throw std::system_error(process.failure->error, std::system_category(),
                            "cannot start " + spec.command.front());
  }
  handles_.reset(new Handles{process.process, input_write});
}

Child::~Child() {
  if (handles_->input != nullptr)
    CloseHandle(handles_->input);
  if (!exited_) {
    TerminateProcess(handles_->process, 1);
    WaitForSingleObject(handles_->process, INFINITE);
  }
  CloseHandle(handles_->process);
}

bool Child::has_exited() {
  if (!exited_ && WaitForSingleObject(handles_->process, 0) == WAIT_OBJECT_0)
    wait();
  return exited_;
}

// Call it once: the closed pipe is how the child learns that its input has ended.
void Child::finish_input(const std::string &text) {
  DWORD written = 0;
  // The child may have exited already; what it never reads is of no matter.
  WriteFile(handles_->input, text.data(), static_cast<DWORD>(text.size()),
            &written, nullptr);
  CloseHandle(handles_->input);
  handles_->input = nullptr;
}

// May be called again: the exit code is kept and the files are read anew. A child that reads to
// the end of its input needs finish_input first, or this waits forever.
ChildResult Child::wait() {
  if (!exited_) {
    WaitForSingleObject(handles_->process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(handles_->process, &code);
    exit_code_ = static_cast<int>(code);
    exited_ = true;
  }
  return {exit_code_, read_file(output_path(spec_)),
          read_file(error_path(spec_))};
}

namespace {

constexpr const char *executable_suffix = ".exe";

} // namespace

#else

struct Child::Handles {
  pid_t pid;
  int input;
};

namespace {

// The mode matters only when the flags create the file.
int open_file(const fs::path &path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0)
    fail("cannot open " + path.string());
  return fd;
}

} // namespace

Child::Child(const ChildSpec &spec) : spec_(spec) {
  // Input sent to a child that has already exited must not end the test.
  std::signal(SIGPIPE, SIG_IGN);

  // input[0] is the end the child reads, input[1] the end the test writes. Close-on-exec keeps the
  // writing end out of the child, which would otherwise never see its input end.
  int input[2];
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
    close(pipe_ends[0]);
    output = pipe_ends[1];
    break;
  }
  case ChildOutput::full_device:
    // Writes to this device fail as on a full disk.
    output = open_file("/dev/full", O_WRONLY);
    break;
  }
  const int error = open_file(error_path(spec), O_WRONLY | O_CREAT | O_TRUNC);
  const int child_error =
      spec.output == ChildOutput::captured_with_error ? output : error;
  system_calls::ProcessStart start = process_start(spec);
  start.input = input[0];
  start.output = output;
  start.error = child_error;
  // Only root may switch to another user; a test run by anyone else keeps its own.
  if (spec.unprivileged && geteuid() == 0)
    start.user_id = unprivileged_user_id;
  system_calls::StartedProcess process = system_calls::start_process(start);
  system_calls::confirm_start(process);
  close(input[0]);
  close(output);
  close(error);
  if (process.failure) {
    close(input[1]);
    // A positive id means that a process was created although the program did not start; it is
    // waited for so that no zombie stays behind.
    if (process.id > 0)
      waitpid(process.id, nullptr, 0);
    // close and waitpid may have changed errno, which fail() reads.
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
  handles_.reset(new Handles{process.id, input[1]});
}

Child::~Child() {
  if (handles_->input >= 0)
    close(handles_->input);
  // Once a child has been waited for, its id may belong to another process, so the kill is only
  // for one not yet seen to exit. SIGKILL cannot be caught, so the wait after it ends.
  if (!exited_) {
    kill(handles_->pid, SIGKILL);
    waitpid(handles_->pid, nullptr, 0);
  }
}

namespace {

// A child that exits with 3 gives 3; one ended by a signal gives -1.
int exit_code_of(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

bool Child::has_exited() {
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child runs. When it returns the id, the status can
  // be had only this once, so it is recorded here for wait().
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
  handles_->input = -1;
}

void Child::interrupt() { send_signal(SIGINT); }

// For a child not yet waited for, since its id may be reused afterwards.
void Child::send_signal(int signal) { kill(handles_->pid, signal); }

ChildResult Child::wait() {
  if (!exited_) {
    int status = 0;
    waitpid(handles_->pid, &status, 0);
    exit_code_ = exit_code_of(status);
    exited_ = true;
  }
  return {exit_code_, read_file(output_path(spec_)),
          read_file(error_path(spec_))};
}

namespace {

constexpr const char *executable_suffix = "";

} // namespace

#endif

// Looks beside the running test, so the programs must be built into the same folder.
fs::path program_path(const std::string &name) {
  const fs::path folder = system_calls::executable_directory();
  if (folder.empty())
    throw std::runtime_error("cannot find the folder of the running test");
  return folder / (name + executable_suffix);
}

// The random number keeps the folders of separate tests apart. Removing the folder is left to the
// caller.
fs::path create_scratch_directory() {
  std::random_device random;
  const fs::path directory =
      fs::temp_directory_path() /
      ("complex32dynamic-test-" + std::to_string(random()));
  fs::create_directories(directory);
  return directory;
}

} // namespace test_support
