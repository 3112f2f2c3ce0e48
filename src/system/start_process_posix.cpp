#include "start_process.hpp"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <unistd.h>

namespace complex32dynamic_system {

namespace {

// The steps below run in the child between fork and exec, where only
// async-signal-safe calls are allowed: no allocation, no locks.

[[noreturn]] void report_failure(int report, StartStep step) {
  const StartFailure failure{step, errno};
  [[maybe_unused]] const ssize_t written =
      write(report, &failure, sizeof failure);
  _exit(127);
}

// What the parent ignores or blocks, such as SIGPIPE, the program must not
// inherit: it meets a closed console with its own handling, as it does
// when a user starts it.
void restore_signals() {
  for (const int signal : {SIGPIPE, SIGXFSZ})
    std::signal(signal, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

// dup2 onto itself leaves the close-on-exec flag, which would close the
// stream as the program starts.
bool redirect(int from, int to) {
  if (from == to)
    return fcntl(to, F_SETFD, 0) == 0;
  return dup2(from, to) >= 0;
}

[[noreturn]] void become_program(const ProcessStart &start, char *const argv[],
                                 int report) {
  restore_signals();
  if (start.own_group && setpgid(0, 0) != 0)
    report_failure(report, StartStep::join_own_group);
  if (!redirect(start.input, 0) || !redirect(start.output, 1) ||
      !redirect(start.error, 2))
    report_failure(report, StartStep::redirect_streams);
  if (chdir(start.working_directory.c_str()) != 0)
    report_failure(report, StartStep::enter_working_folder);
  if (start.user_id) {
    // The groups first: without root's privilege they cannot be dropped.
    if (setgroups(0, nullptr) != 0)
      report_failure(report, StartStep::drop_supplementary_groups);
    if (setgid(*start.user_id) != 0)
      report_failure(report, StartStep::take_unprivileged_group);
    if (setuid(*start.user_id) != 0)
      report_failure(report, StartStep::take_unprivileged_user);
  }
  if (start.search_path)
    execvp(argv[0], argv);
  else
    execv(argv[0], argv);
  report_failure(report, StartStep::execute_program);
}

// The pipe on which the child reports a failed start, closed in the child
// by its exec. Where pipe2 is missing the flag is set after the pipe is made:
// this library starts its children from one thread only, so no other fork
// can come in between.
bool open_report_pipe(int report[2]) {
#ifdef __linux__
  return pipe2(report, O_CLOEXEC) == 0;
#else
  if (pipe(report) != 0)
    return false;
  if (fcntl(report[0], F_SETFD, FD_CLOEXEC) == 0 &&
      fcntl(report[1], F_SETFD, FD_CLOEXEC) == 0)
    return true;
  const int error = errno;
  close(report[0]);
  close(report[1]);
  errno = error;
  return false;
#endif
}

} // namespace

StartedProcess start_process(const ProcessStart &start) {
  StartedProcess process;
  int report[2];
  if (!open_report_pipe(report)) {
    process.failure = StartFailure{StartStep::create_pipe, errno};
    return process;
  }
  std::vector<char *> argv;
  argv.push_back(const_cast<char *>(start.program.c_str()));
  for (const std::string &argument : start.arguments)
    argv.push_back(const_cast<char *>(argument.c_str()));
  argv.push_back(nullptr);

  process.id = fork();
  if (process.id == 0)
    become_program(start, argv.data(), report[1]);
  const int fork_error = errno;
  close(report[1]);
  if (process.id < 0) {
    close(report[0]);
    process.failure = StartFailure{StartStep::create_process, fork_error};
    return process;
  }
  // Set on both sides, so that the group exists before either goes on.
  if (start.own_group)
    setpgid(process.id, process.id);
  process.start_report = report[0];
  return process;
}

void confirm_start(StartedProcess &process) {
  if (process.start_report < 0)
    return;
  StartFailure failure{};
  ssize_t size = 0;
  do
    size = read(process.start_report, &failure, sizeof failure);
  while (size < 0 && errno == EINTR);
  close(process.start_report);
  process.start_report = -1;
  if (size == static_cast<ssize_t>(sizeof failure))
    process.failure = failure;
}

} // namespace complex32dynamic_system
