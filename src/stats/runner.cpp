#include "runner.hpp"

#include "control_characters.hpp"
#include "input_error.hpp"
#include "input_file.hpp"
#include "sha256.hpp"
#include "system_info.hpp"

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace complex32dynamic_stats {

namespace fs = std::filesystem;

namespace {

// The system's temporary folder, else the spare one: a bare chroot has
// none, and the series file's folder is one that can be written.
fs::path temporary_folder(const fs::path &spare) {
  std::error_code error;
  fs::path folder = fs::temp_directory_path(error);
  return error ? spare : folder;
}

volatile std::sig_atomic_t interrupted = 0;

// The first line of what the run wrote on standard error, for the message.
std::string first_error_line(const fs::path &path) {
  std::string text;
  try {
    text = read_input_file(path, path.string(), 200);
  } catch (const InputError &) {
    return "";
  }
  text = text.substr(0, text.find_first_of("\r\n"));
  // Escaped here, since a NUL would end the message early.
  return text.empty() ? "" : ": " + escape_control_characters(text, false);
}

// What happened to a run that did not exit normally, or "" if it did.
struct Ending {
  bool exited_cleanly = false;
  std::string what;
};

#ifdef _WIN32

std::wstring quote_argument(const fs::path &path) {
  // A path holds no quote; only backslashes before the closing quote need
  // doubling for the C runtime to split the command line back.
  std::wstring quoted = L"\"" + path.wstring();
  std::size_t backslashes = 0;
  while (backslashes < quoted.size() - 1 &&
         quoted[quoted.size() - 1 - backslashes] == L'\\')
    ++backslashes;
  quoted.append(backslashes, L'\\');
  return quoted + L"\"";
}

fs::path create_run_folder(const fs::path &spare) {
  const fs::path base = temporary_folder(spare);
  static unsigned counter = 0;
  for (;;) {
    const fs::path folder = base / ("complex32dynamic-stats-" +
                                    std::to_string(GetCurrentProcessId()) +
                                    "-" + std::to_string(GetTickCount64()) +
                                    "-" + std::to_string(counter++));
    // Fails if the folder exists: then another name is tried.
    if (CreateDirectoryW(folder.c_str(), nullptr))
      return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS)
      throw std::runtime_error("cannot create a temporary folder in " +
                               base.string());
  }
}

BOOL WINAPI note_interrupt(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
    return FALSE;
  interrupted = 1;
  return TRUE;
}

HANDLE open_inheritable(const wchar_t *path, DWORD access, DWORD creation) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A job that ends every process in it when the tool lets go of it: the run
// and whatever it started. Null where jobs cannot be had.
HANDLE create_run_job() {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job == nullptr)
    return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits,
                               sizeof limits)) {
    CloseHandle(job);
    return nullptr;
  }
  return job;
}

Ending run_process(const fs::path &program, const fs::path &work,
                   const fs::path &error_file, unsigned timeout_seconds) {
  HANDLE input = open_inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
  HANDLE output = open_inheritable(L"NUL", GENERIC_WRITE, OPEN_EXISTING);
  HANDLE error =
      open_inheritable(error_file.c_str(), GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = error;
  PROCESS_INFORMATION process{};
  std::wstring command_line = quote_argument(program);
  // Suspended until it is in its job, so that nothing it starts escapes.
  const BOOL started =
      input != INVALID_HANDLE_VALUE && output != INVALID_HANDLE_VALUE &&
      error != INVALID_HANDLE_VALUE &&
      CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr,
                     TRUE, CREATE_SUSPENDED, nullptr, work.c_str(), &startup,
                     &process);
  const DWORD start_error = GetLastError();
  for (HANDLE handle : {input, output, error})
    if (handle != INVALID_HANDLE_VALUE)
      CloseHandle(handle);
  if (!started)
    return {false,
            "could not be started: " +
                std::system_category().message(static_cast<int>(start_error))};
  HANDLE job = create_run_job();
  if (job != nullptr && !AssignProcessToJobObject(job, process.hProcess)) {
    CloseHandle(job);
    job = nullptr;
  }
  ResumeThread(process.hThread);
  CloseHandle(process.hThread);
  const ULONGLONG deadline =
      GetTickCount64() + ULONGLONG{timeout_seconds} * 1000;
  bool timed_out = false;
  while (WaitForSingleObject(process.hProcess, 100) == WAIT_TIMEOUT) {
    timed_out = GetTickCount64() >= deadline;
    if (interrupted || timed_out)
      TerminateProcess(process.hProcess, 1);
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  if (job != nullptr)
    CloseHandle(job);
  if (timed_out)
    return {false, "did not end within " + std::to_string(timeout_seconds) +
                       " s (--timeout) and was ended"};
  if (code != 0)
    return {false, "exited with status " + std::to_string(code)};
  return {true, ""};
}

fs::path executable_directory() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(),
                                 static_cast<DWORD>(path.size())));
  return fs::path(path).parent_path();
}

constexpr const char *benchmark_name = "complex32dynamic.exe";
constexpr char path_separator = ';';

bool is_runnable(const fs::path &path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

#else

fs::path create_run_folder(const fs::path &spare) {
  std::string name =
      (temporary_folder(spare) / "complex32dynamic-stats-XXXXXX").string();
  if (mkdtemp(name.data()) == nullptr)
    throw std::runtime_error("cannot create a temporary folder: " +
                             std::string(std::strerror(errno)));
  return name;
}

// The process group of the run under way, 0 between runs: the run and
// whatever it started, which ends with it.
volatile std::sig_atomic_t running_run = 0;
volatile std::sig_atomic_t timed_out = 0;
static_assert(sizeof(pid_t) <= sizeof(std::sig_atomic_t));

void kill_running_run() {
  if (running_run > 0)
    kill(-static_cast<pid_t>(running_run), SIGKILL);
}

// Ends the run under way at once: an interrupt that comes before the wait
// for the run begins would not break that wait.
void note_interrupt(int) {
  const int saved_errno = errno;
  interrupted = 1;
  kill_running_run();
  errno = saved_errno;
}

void note_timeout(int) {
  const int saved_errno = errno;
  timed_out = 1;
  kill_running_run();
  errno = saved_errno;
}

#ifdef __linux__
// The tool's children once a run has ended: whatever of the run left its
// process group, as a daemon does, and came to the tool, its subreaper,
// when its parent ended.
std::vector<pid_t> children_left() {
  std::vector<pid_t> children;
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

// In the child between fork and exec: what the tool ignores or blocks, the
// run must not inherit.
void restore_signals() {
  for (int signal : {SIGPIPE, SIGXFSZ})
    std::signal(signal, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Starts the program without a shell, in a process group of its own; a
// failure to start it comes back through a pipe that closes on exec.
Ending run_process(const fs::path &program, const fs::path &work,
                   const fs::path &error_file, unsigned timeout_seconds) {
  int start_report[2];
  if (pipe2(start_report, O_CLOEXEC) != 0)
    return {false, "could not be started: cannot create a pipe"};
  const std::string program_text = program.string();
  const std::string work_text = work.string();
  const std::string error_text = error_file.string();
  char *const argv[] = {const_cast<char *>(program_text.c_str()), nullptr};

  const pid_t pid = fork();
  if (pid == 0) {
    restore_signals();
    const int input = open("/dev/null", O_RDONLY);
    const int output = open("/dev/null", O_WRONLY);
    const int error =
        open(error_text.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (setpgid(0, 0) == 0 && input >= 0 && output >= 0 && error >= 0 &&
        dup2(input, 0) >= 0 && dup2(output, 1) >= 0 && dup2(error, 2) >= 0 &&
        chdir(work_text.c_str()) == 0)
      execv(argv[0], argv);
    const int reason = errno;
    [[maybe_unused]] const ssize_t written =
        write(start_report[1], &reason, sizeof reason);
    _exit(127);
  }
  close(start_report[1]);
  if (pid < 0) {
    close(start_report[0]);
    return {false,
            "could not be started: " + std::string(std::strerror(errno))};
  }
  // Set on both sides, so that the group exists before either goes on.
  setpgid(pid, pid);
  running_run = pid;
  timed_out = 0;
  alarm(timeout_seconds);
  // An interrupt before the lines above found no run to end.
  if (interrupted)
    kill_running_run();
  int reason = 0;
  ssize_t got = 0;
  do
    got = read(start_report[0], &reason, sizeof reason);
  while (got < 0 && errno == EINTR);
  close(start_report[0]);

  // The run's end, seen before it is reaped: until then its group cannot
  // be taken by another process, so what it left running there is ended.
  siginfo_t ended{};
  while (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT) < 0)
    if (errno != EINTR)
      break;
  alarm(0);
  kill(-pid, SIGKILL);
  running_run = 0;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR)
      return {false, "was lost: " + std::string(std::strerror(errno))};
#ifdef __linux__
  end_children_left();
#endif
  if (got == sizeof reason)
    return {false,
            "could not be started: " + std::string(std::strerror(reason))};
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

fs::path executable_directory() {
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error).parent_path();
}

constexpr const char *benchmark_name = "complex32dynamic";
constexpr char path_separator = ':';

bool is_runnable(const fs::path &path) {
  std::error_code error;
  return fs::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

#endif

struct FolderRemover {
  fs::path folder;
  ~FolderRemover() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

// One run, in a folder of its own that is removed afterwards.
RunFigures run_once(const RunSettings &settings, const std::string &run_name) {
  const fs::path &program = settings.program;
  const FolderRemover remover{create_run_folder(settings.spare_folder)};
  const fs::path work = remover.folder / "work";
  const fs::path error_file = remover.folder / "stderr";
  fs::create_directory(work);
  const Ending ending =
      run_process(program, work, error_file, settings.timeout_seconds);
  if (interrupted)
    return {};
  if (!ending.exited_cleanly)
    throw RunFailure(run_name + " " + ending.what +
                     first_error_line(error_file));
  const fs::path result_file = work / result_file_name;
  std::error_code error;
  if (!fs::exists(result_file, error))
    throw RunFailure(run_name + " left no result file" +
                     first_error_line(error_file));
  try {
    return parse_result_file(
        read_input_file(result_file, result_file_name, 8192), result_file_name);
  } catch (const InputError &bad_file) {
    throw RunFailure(run_name +
                     " left a broken result file: " + bad_file.what());
  }
}

std::string format_duration(double seconds) {
  const long long whole = std::llround(seconds);
  if (whole < 60)
    return std::to_string(whole) + " s";
  return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) +
         " s";
}

class Progress {
public:
  Progress(bool shown, std::size_t total) : shown_(shown), total_(total) {}

  void update(std::size_t done, const std::string &label) {
    if (!shown_)
      return;
    const std::chrono::duration<double> elapsed =
        std::chrono::steady_clock::now() - start_;
    std::string line = label;
    if (done > 0)
      line += ", about " +
              format_duration(elapsed.count() / static_cast<double>(done) *
                              static_cast<double>(total_ - done)) +
              " left";
    std::fprintf(stderr, "\r%-50s", line.c_str());
    std::fflush(stderr);
  }

  ~Progress() {
    if (shown_)
      std::fprintf(stderr, "\r%-50s\r", "");
  }

private:
  bool shown_;
  std::size_t total_;
  std::chrono::steady_clock::time_point start_ =
      std::chrono::steady_clock::now();
};

} // namespace

bool standard_error_is_terminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(STDERR_FILENO) != 0;
#endif
}

fs::path find_benchmark() {
  const fs::path beside = executable_directory() / benchmark_name;
  if (is_runnable(beside))
    return beside;
  const char *search_path = std::getenv("PATH");
  std::string folders = search_path == nullptr ? "" : search_path;
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(path_separator, start);
    if (end == std::string::npos)
      end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    const fs::path candidate =
        (folder.empty() ? fs::path(".") : fs::path(folder)) / benchmark_name;
    if (is_runnable(candidate))
      return candidate;
    start = end + 1;
  }
  return {};
}

void pin_to_cpu(unsigned cpu) {
#ifdef _WIN32
  if (cpu >= sizeof(DWORD_PTR) * 8 ||
      !SetProcessAffinityMask(GetCurrentProcess(), DWORD_PTR{1} << cpu))
    throw std::runtime_error("cannot pin the runs to processor " +
                             std::to_string(cpu));
#else
  cpu_set_t set;
  CPU_ZERO(&set);
  if (cpu >= CPU_SETSIZE)
    throw std::runtime_error("no processor " + std::to_string(cpu));
  CPU_SET(cpu, &set);
  if (sched_setaffinity(0, sizeof set, &set) != 0)
    throw std::runtime_error("cannot pin the runs to processor " +
                             std::to_string(cpu) + ": " + std::strerror(errno));
#endif
}

void keep_runs_on_interrupt() {
#ifdef _WIN32
  SetConsoleCtrlHandler(note_interrupt, TRUE);
#else
  struct sigaction action {};
  action.sa_handler = note_interrupt;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: the wait for a run must see the interrupt.
  action.sa_flags = 0;
  // A closed terminal, too, ends the series and keeps it.
  for (int signal : {SIGINT, SIGTERM, SIGHUP})
    sigaction(signal, &action, nullptr);
#endif
}

Series run_series(const RunSettings &settings) {
  Series series;
  series.has_context = true;
  SeriesContext &context = series.context;
  context.machine = describe_machine(settings.cpu);
  context.program_path = fs::absolute(settings.program).string();
  context.program_sha256 = sha256_hex_of_file(settings.program);
  context.tool_version = STATS_VERSION;
  context.date = utc_timestamp();
  context.runs_requested = settings.runs;
  context.warmup = settings.warmup;
  context.pinned_cpu = settings.cpu;

#ifdef __linux__
  // What a run starts and leaves its group comes to the tool when its
  // parent ends, instead of to init, so that the tool can end it too.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
#ifndef _WIN32
  // The timeout's alarm ends the run under way, not the tool.
  struct sigaction timeout {};
  timeout.sa_handler = note_timeout;
  sigemptyset(&timeout.sa_mask);
  sigaction(SIGALRM, &timeout, nullptr);
#endif
  const std::size_t total = settings.warmup + settings.runs;
  Progress progress(settings.show_progress, total);
  for (std::size_t k = 0; k < total && !interrupted; ++k) {
    progress.update(k, progress_label(k, settings.warmup, settings.runs));
    const bool warmup = k < settings.warmup;
    const std::string run_name =
        warmup ? "warm-up run " + std::to_string(k + 1) + " of " +
                     std::to_string(settings.warmup)
               : "run " + std::to_string(k - settings.warmup + 1) + " of " +
                     std::to_string(settings.runs);
    const RunFigures figures = run_once(settings, run_name);
    if (!warmup && !interrupted)
      series.runs.push_back(figures);
  }
  context.interrupted = interrupted != 0;
  return series;
}

std::string progress_label(std::size_t done, std::size_t warmup,
                           std::size_t runs) {
  if (done < warmup)
    return "warm-up " + std::to_string(done + 1) + " of " +
           std::to_string(warmup);
  return "run " + std::to_string(done - warmup + 1) + " of " +
         std::to_string(runs);
}

std::string finished_line(std::size_t runs, std::size_t warmup,
                          const std::string &output) {
  std::string line = std::to_string(runs) + (runs == 1 ? " run" : " runs");
  if (warmup > 0)
    line += " after " + std::to_string(warmup) +
            (warmup == 1 ? " warm-up" : " warm-ups");
  return line + " written to " + output +
         "; read it with: complex32dynamic-stats show " + output;
}

} // namespace complex32dynamic_stats
