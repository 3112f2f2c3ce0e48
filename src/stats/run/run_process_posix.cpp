#include "run/run_process.hpp"

#include "errors/input_error.hpp"
#include "read/input_file.hpp"
#include "start_process.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace complex32dynamic_stats {

namespace fs = std::filesystem;
using complex32dynamic_system::confirm_start;
using complex32dynamic_system::ProcessStart;
using complex32dynamic_system::start_process;
using complex32dynamic_system::StartedProcess;
using complex32dynamic_system::StartFailure;
using complex32dynamic_system::StartStep;

namespace {

volatile std::sig_atomic_t interrupted = 0;
// The process group of the run under way, 0 between runs: the run and
// whatever it started, which ends with it.
volatile std::sig_atomic_t running_group = 0;
volatile std::sig_atomic_t timed_out = 0;
static_assert(sizeof(pid_t) <= sizeof(std::sig_atomic_t));

void kill_running_group() {
  if (running_group > 0)
    kill(-static_cast<pid_t>(running_group), SIGKILL);
}

// Ends the run under way at once: an interrupt that comes before the wait
// for the run begins would not break that wait.
void note_interrupt(int) {
  const int saved_errno = errno;
  interrupted = 1;
  kill_running_group();
  errno = saved_errno;
}

void note_timeout(int) {
  const int saved_errno = errno;
  timed_out = 1;
  kill_running_group();
  errno = saved_errno;
}

#ifdef __linux__
// The tool's children once a run has ended: whatever of the run left its
// process group, as a daemon does, and came to the tool, its subreaper,
// when its parent ended.
std::vector<pid_t> children_left() {
  std::vector<pid_t> children;
  // Most runs leave nothing: then the tool has no child at all, which one
  // call tells, where reading every process's parent costs about 10
  // microseconds a process the machine runs, after every run.
  siginfo_t any{};
  if (waitid(P_ALL, 0, &any, WEXITED | WNOHANG | WNOWAIT) < 0 &&
      errno == ECHILD)
    return children;
  const pid_t self = getpid();
  std::error_code error;
  for (fs::directory_iterator entry("/proc", error), end;
       !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.empty() ||
        name.find_first_not_of("0123456789") != std::string::npos)
      continue;
    std::string stat;
    try {
      stat = read_input_file(entry->path() / "stat", name, 1024);
    } catch (const InputError &) {
      continue;
    }
    // After the command's name in parentheses: the state, then the parent.
    const std::size_t end_of_name = stat.rfind(')');
    if (end_of_name == std::string::npos)
      continue;
    long parent = 0;
    if (std::sscanf(stat.c_str() + end_of_name + 1, " %*c %ld", &parent) == 1 &&
        parent == self)
      children.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return children;
}

// Ends and reaps them, round after round, since each one's own children
// come to the tool as it ends.
void end_children_left() {
  for (int round = 0; round < 64; ++round) {
    const std::vector<pid_t> children = children_left();
    if (children.empty())
      return;
    for (const pid_t child : children) {
      kill(child, SIGKILL);
      while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
  }
}
#endif

std::string start_failure_text(const StartFailure &failure) {
  if (failure.step == StartStep::create_pipe)
    return "could not be started: cannot create a pipe";
  return "could not be started: " + std::string(std::strerror(failure.error));
}

// Starts the run with no input, its output discarded and its error kept.
StartedProcess start_run(const fs::path &program, const fs::path &work,
                         const fs::path &error_file) {
  // Each opened only if the one before was, so that errno tells what failed.
  const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int output = input < 0 ? -1 : open("/dev/null", O_WRONLY | O_CLOEXEC);
  const int error = output < 0
                        ? -1
                        : open(error_file.c_str(),
                               O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  StartedProcess process;
  if (error < 0) {
    process.failure = StartFailure{StartStep::redirect_streams, errno};
  } else {
    ProcessStart start;
    start.program = program;
    start.working_directory = work;
    start.input = input;
    start.output = output;
    start.error = error;
    start.own_group = true;
    process = start_process(start);
  }
  for (const int descriptor : {input, output, error})
    if (descriptor >= 0)
      close(descriptor);
  return process;
}

} // namespace

// Starts the program without a shell, in a process group of its own, and
// waits for it.
RunOutcome run_process(const fs::path &program, const fs::path &work,
                       const fs::path &error_file, unsigned timeout_seconds) {
  StartedProcess process = start_run(program, work, error_file);
  if (process.failure)
    return {false, start_failure_text(*process.failure)};
  const pid_t pid = process.id;
  running_group = pid;
  timed_out = 0;
  alarm(timeout_seconds);
  // An interrupt before the lines above found no run to end.
  if (interrupted)
    kill_running_group();
  confirm_start(process);

  // The run's end, seen before it is reaped: until then its group cannot
  // be taken by another process, so what it left running there is ended.
  siginfo_t ended{};
  while (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT) < 0)
    if (errno != EINTR)
      break;
  alarm(0);
  kill(-pid, SIGKILL);
  running_group = 0;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR)
      return {false,
              "could not be waited for: " + std::string(std::strerror(errno))};
#ifdef __linux__
  end_children_left();
#endif
  if (process.failure)
    return {false, start_failure_text(*process.failure)};
  if (timed_out)
    return {false, "did not end within " + std::to_string(timeout_seconds) +
                       " s (--timeout) and was ended"};
  if (WIFSIGNALED(status))
    return {false, "was killed by signal " + std::to_string(WTERMSIG(status)) +
                       " (" + strsignal(WTERMSIG(status)) + ")"};
  if (WEXITSTATUS(status) != 0)
    return {false, "exited with status " + std::to_string(WEXITSTATUS(status))};
  return {true, ""};
}

void keep_runs_on_interrupt() {
  struct sigaction action {};
  action.sa_handler = note_interrupt;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: the wait for a run must see the interrupt.
  action.sa_flags = 0;
  // A closed terminal, too, ends the series and keeps it.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP})
    sigaction(signal, &action, nullptr);
}

bool was_interrupted() { return interrupted != 0; }

void prepare_for_runs() {
#ifdef __linux__
  // What a run starts and leaves its group comes to the tool when its
  // parent ends, instead of to init, so that the tool can end it too.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
  // The timeout's alarm ends the run under way, not the tool.
  struct sigaction timeout {};
  timeout.sa_handler = note_timeout;
  sigemptyset(&timeout.sa_mask);
  sigaction(SIGALRM, &timeout, nullptr);
}

} // namespace complex32dynamic_stats
