#include "subprocess.hpp"

#include "read_file.hpp"

#include <cerrno>
#include <random>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace test_support {

namespace fs = std::filesystem;

namespace {

fs::path output_path(const ChildSpec &spec) {
  return spec.scratch_directory / "output";
}

fs::path error_path(const ChildSpec &spec) {
  return spec.scratch_directory / "error";
}

[[noreturn]] void fail(const std::string &what) {
#ifdef _WIN32
  const int error = static_cast<int>(GetLastError());
#else
  const int error = errno;
#endif
  throw std::system_error(error, std::system_category(), what);
}

} // namespace

std::string read_file(const fs::path &path) {
  return complex32dynamic_system::read_file(path).value_or("");
}

std::string Child::output_so_far() const {
  return read_file(output_path(spec_));
}

ChildResult run_child(const ChildSpec &spec, const std::string &input) {
  Child child(spec);
  child.finish_input(input);
  return child.wait();
}

#ifdef _WIN32

struct Child::Handles {
  HANDLE process;
  HANDLE input;
};

namespace {

// Quotes an argument the way the C runtime splits a command line.
std::wstring quote_argument(const std::string &argument) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    const std::size_t repeat = c == '"' ? 2 * backslashes + 1 : backslashes;
    quoted.append(repeat, L'\\');
    backslashes = 0;
    quoted += static_cast<wchar_t>(static_cast<unsigned char>(c));
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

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
    CloseHandle(output_read);
    break;
  }
  case ChildOutput::full_device:
    throw std::logic_error("Windows has no full device");
  }
  HANDLE error = create_file(error_path(spec), inherit);
  if (spec.output == ChildOutput::captured_with_error) {
    CloseHandle(error);
    error = nullptr;
  }

  std::wstring command_line;
  for (const std::string &argument : spec.command)
    command_line +=
        (command_line.empty() ? L"" : L" ") + quote_argument(argument);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input_read;
  startup.hStdOutput = output;
  startup.hStdError = error != nullptr ? error : output;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(
      nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
      spec.working_directory.c_str(), &startup, &process);
  CloseHandle(input_read);
  CloseHandle(output);
  if (error != nullptr)
    CloseHandle(error);
  if (!started) {
    CloseHandle(input_write);
    fail("cannot start " + spec.command.front());
  }
  CloseHandle(process.hThread);
  handles_.reset(new Handles{process.hProcess, input_write});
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

void Child::finish_input(const std::string &text) {
  DWORD written = 0;
  // The child may have exited already; what it never reads is of no matter.
  WriteFile(handles_->input, text.data(), static_cast<DWORD>(text.size()),
            &written, nullptr);
  CloseHandle(handles_->input);
  handles_->input = nullptr;
}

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

fs::path executable_directory() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(),
                                 static_cast<DWORD>(path.size())));
  return fs::path(path).parent_path();
}

constexpr const char *executable_suffix = ".exe";

} // namespace

#else

struct Child::Handles {
  pid_t pid;
  int input;
};

namespace {

int open_file(const fs::path &path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0)
    fail("cannot open " + path.string());
  return fd;
}

// What the child did last before it failed to become the program; it
// reaches the test through a pipe that the program's start closes.
enum class StartStep {
  redirect_streams,
  enter_working_folder,
  drop_supplementary_groups,
  take_unprivileged_group,
  take_unprivileged_user,
  execute_program,
};

const char *describe(StartStep step) {
  switch (step) {
  case StartStep::redirect_streams:
    return "redirect its standard streams";
  case StartStep::enter_working_folder:
    return "enter its working folder";
  case StartStep::drop_supplementary_groups:
    return "drop its supplementary groups";
  case StartStep::take_unprivileged_group:
    return "take the unprivileged group";
  case StartStep::take_unprivileged_user:
    return "take the unprivileged user";
  case StartStep::execute_program:
    return "execute the program";
  }
  return "start it";
}

struct StartFailure {
  StartStep step;
  int error;
};

// In the child between fork and exec, where only async-signal-safe calls
// are allowed.
[[noreturn]] void report_start_failure(int report, StartStep step) {
  const StartFailure failure{step, errno};
  [[maybe_unused]] const ssize_t written =
      write(report, &failure, sizeof failure);
  _exit(127);
}

// Reads what the child reports: nothing once the program has started, since
// exec closes the pipe.
bool read_start_failure(int report, StartFailure &failure) {
  ssize_t size = 0;
  do
    size = read(report, &failure, sizeof failure);
  while (size < 0 && errno == EINTR);
  return size == static_cast<ssize_t>(sizeof failure);
}

} // namespace

Child::Child(const ChildSpec &spec) : spec_(spec) {
  // Input sent to a child that has already exited must not end the test.
  std::signal(SIGPIPE, SIG_IGN);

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
    output = open_file("/dev/full", O_WRONLY);
    break;
  }
  const int error = open_file(error_path(spec), O_WRONLY | O_CREAT | O_TRUNC);
  const int child_error =
      spec.output == ChildOutput::captured_with_error ? output : error;
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0)
    fail("cannot create a pipe");

  std::vector<char *> argv;
  for (const std::string &argument : spec.command)
    argv.push_back(const_cast<char *>(argument.c_str()));
  argv.push_back(nullptr);
  const bool drop_privileges = spec.unprivileged && geteuid() == 0;

  const pid_t pid = fork();
  if (pid < 0)
    fail("cannot fork");
  if (pid == 0) {
    if (dup2(input[0], 0) < 0 || dup2(output, 1) < 0 ||
        dup2(child_error, 2) < 0)
      report_start_failure(report[1], StartStep::redirect_streams);
    if (chdir(spec.working_directory.c_str()) != 0)
      report_start_failure(report[1], StartStep::enter_working_folder);
    if (drop_privileges) {
      // The groups first: without root's privilege they cannot be dropped.
      if (setgroups(0, nullptr) != 0)
        report_start_failure(report[1], StartStep::drop_supplementary_groups);
      if (setgid(unprivileged_user_id) != 0)
        report_start_failure(report[1], StartStep::take_unprivileged_group);
      if (setuid(unprivileged_user_id) != 0)
        report_start_failure(report[1], StartStep::take_unprivileged_user);
    }
    // The test ignores SIGPIPE for itself; the program must meet a closed
    // console with its own handling, as it does when a user starts it.
    signal(SIGPIPE, SIG_DFL);
    execvp(argv[0], argv.data());
    report_start_failure(report[1], StartStep::execute_program);
  }
  close(input[0]);
  close(output);
  close(error);
  close(report[1]);
  StartFailure failure{};
  const bool failed = read_start_failure(report[0], failure);
  close(report[0]);
  if (failed) {
    close(input[1]);
    waitpid(pid, nullptr, 0);
    errno = failure.error;
    fail("cannot start " + spec.command.front() + ": cannot " +
         describe(failure.step));
  }
  handles_.reset(new Handles{pid, input[1]});
}

Child::~Child() {
  if (handles_->input >= 0)
    close(handles_->input);
  if (!exited_) {
    kill(handles_->pid, SIGKILL);
    waitpid(handles_->pid, nullptr, 0);
  }
}

namespace {

int exit_code_of(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

bool Child::has_exited() {
  int status = 0;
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

fs::path executable_directory() {
  return fs::read_symlink("/proc/self/exe").parent_path();
}

constexpr const char *executable_suffix = "";

} // namespace

#endif

fs::path program_path(const std::string &name) {
  return executable_directory() / (name + executable_suffix);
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
