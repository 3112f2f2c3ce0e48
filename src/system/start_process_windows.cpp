#include "start_process.hpp"

#include <windows.h>

namespace complex32dynamic_system {

namespace {

// Quotes an argument the way the C runtime splits a command line: a quote
// and the backslashes before it, or before the closing quote, are escaped.
std::wstring quote_argument(const std::wstring &argument) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    const std::size_t repeat = c == L'"' ? 2 * backslashes + 1 : backslashes;
    quoted.append(repeat, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

// The arguments are plain ASCII text: each byte stands for itself.
std::wstring widen(const std::string &text) {
  std::wstring wide;
  for (const char c : text)
    wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return wide;
}

// A job that ends every process in it when its last handle is closed: the
// child and whatever it started. Null where jobs cannot be had.
HANDLE create_job() {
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

} // namespace

StartedProcess start_process(const ProcessStart &start) {
  std::wstring command_line = quote_argument(start.program.wstring());
  for (const std::string &argument : start.arguments)
    command_line += L" " + quote_argument(widen(argument));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = start.input;
  startup.hStdOutput = start.output;
  startup.hStdError = start.error;
  PROCESS_INFORMATION created{};
  // Suspended until it is in its job, so that nothing it starts escapes.
  const DWORD flags = start.own_group ? CREATE_SUSPENDED : 0;
  StartedProcess process;
  if (!CreateProcessW(start.search_path ? nullptr : start.program.c_str(),
                      command_line.data(), nullptr, nullptr, TRUE, flags,
                      nullptr, start.working_directory.c_str(), &startup,
                      &created)) {
    process.failure = StartFailure{StartStep::create_process,
                                   static_cast<int>(GetLastError())};
    return process;
  }
  process.process = created.hProcess;
  if (start.own_group) {
    process.job = create_job();
    if (process.job != nullptr &&
        !AssignProcessToJobObject(process.job, created.hProcess)) {
      CloseHandle(process.job);
      process.job = nullptr;
    }
    ResumeThread(created.hThread);
  }
  CloseHandle(created.hThread);
  return process;
}

} // namespace complex32dynamic_system
