/*
 * Starts the program in a job and polls for its end about ten times a second. The console handler
 * only sets a flag; the wait loop in run_process reads that flag and the deadline, and does the
 * ending itself. A run ended by an interrupt comes back as an ordinary failure with status 1, so
 * the caller has to ask was_interrupted before it believes the outcome. Nothing here resets the
 * flag: one interrupt holds for the rest of the process.
 */
#include "run/run_process.hpp"

#include "start_process.hpp"

#include <csignal>
#include <string>
#include <system_error>

#include <windows.h>

namespace complex32dynamic_stats {

namespace fs = std::filesystem;
using complex32dynamic_system::ProcessStart;
using complex32dynamic_system::start_process;
using complex32dynamic_system::StartedProcess;
using complex32dynamic_system::StartFailure;
using complex32dynamic_system::StartStep;

namespace {

volatile std::sig_atomic_t interrupted = 0;

BOOL WINAPI note_interrupt(DWORD event) {
  // Other events, such as a closed console, go on to the next handler. TRUE below keeps Ctrl+C
  // from ending the tool.
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
    return FALSE;
  interrupted = 1;
  return TRUE;
}

HANDLE open_inheritable(const wchar_t *path, DWORD access, DWORD creation) {
  // The TRUE makes the handle inheritable, without which the child could not use it as a standard
  // stream.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Starts the run with no input, its output discarded and its error kept,
// in a job that ends whatever it starts with it.
StartedProcess start_run(const fs::path &program, const fs::path &work,
                         const fs::path &error_file) {
  HANDLE input = open_inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
  HANDLE output = open_inheritable(L"NUL", GENERIC_WRITE, OPEN_EXISTING);
  HANDLE error =
      open_inheritable(error_file.c_str(), GENERIC_WRITE, CREATE_ALWAYS);
  StartedProcess process;
  if (input == INVALID_HANDLE_VALUE || output == INVALID_HANDLE_VALUE ||
      error == INVALID_HANDLE_VALUE) {
    process.failure = StartFailure{StartStep::redirect_streams,
                                   static_cast<int>(GetLastError())};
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
  // The tool's own copies are closed on success and failure alike; handles that never opened are
  // skipped.
  for (HANDLE handle : {input, output, error})
    if (handle != INVALID_HANDLE_VALUE)
      CloseHandle(handle);
  return process;
}

} // namespace

RunOutcome run_process(const fs::path &program, const fs::path &work,
                       const fs::path &error_file, unsigned timeout_seconds) {
  const StartedProcess process = start_run(program, work, error_file);
  if (process.failure)
    return {false, "could not be started: " +
                       std::system_category().message(process.failure->error)};
  // Widened before the multiplication: in 32 bits the milliseconds would wrap from 4294968 seconds
  // on.
  const ULONGLONG deadline =
      GetTickCount64() + ULONGLONG{timeout_seconds} * 1000;
  bool timed_out = false;
  while (WaitForSingleObject(process.process, 100) == WAIT_TIMEOUT) {
    // Set anew on each poll, so a run that ends before a poll sees the deadline passed is judged
    // by its exit code.
    timed_out = GetTickCount64() >= deadline;
    if (interrupted || timed_out)
      TerminateProcess(process.process, 1);
  }
  DWORD code = 0;
  GetExitCodeProcess(process.process, &code);
  CloseHandle(process.process);
  if (process.job != nullptr)
    CloseHandle(process.job);
  // Tested before the exit code, since a run ended for its time also has status 1.
  if (timed_out)
    return {false, "did not end within " + std::to_string(timeout_seconds) +
                       " s (--timeout) and was ended"};
  if (code != 0)
    return {false, "exited with status " + std::to_string(code)};
  return {true, ""};
}

void keep_runs_on_interrupt() { SetConsoleCtrlHandler(note_interrupt, TRUE); }

bool was_interrupted() { return interrupted != 0; }

// A job ends what a run starts; the timeout is the wait's own.
void prepare_for_runs() {}

} // namespace complex32dynamic_stats
