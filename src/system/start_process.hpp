#pragma once

// Starts a program as a child process, without a shell, on the standard
// streams it is given; what stopped it from becoming the program comes back
// to the caller instead of being lost in the child. The statistics tool
// starts its runs with it, the tests the programs they check.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/types.h>
#endif

namespace complex32dynamic_system {

#ifdef _WIN32
// A HANDLE, without all of <windows.h> for every includer.
using NativeHandle = void *;
#else
using NativeHandle = int;
#endif

struct ProcessStart {
  std::filesystem::path program;
  // What follows the program on its command line.
  std::vector<std::string> arguments;
  // Looks a program named without a folder up on PATH, as a shell does;
  // otherwise the program is run as it stands.
  bool search_path = false;
  std::filesystem::path working_directory;
  // The child's standard streams: descriptors, or inheritable handles on
  // Windows. They stay the caller's to close.
  NativeHandle input{};
  NativeHandle output{};
  NativeHandle error{};
  // The child, and whatever it starts, can be ended as one: in a process
  // group of its own, or on Windows in a job that ends them all once the
  // caller closes it.
  bool own_group = false;
  // Runs the child as this user and group, without supplementary groups
  // (POSIX only; needs root's privilege).
  std::optional<unsigned> user_id;
};

// What the start was doing when it failed.
enum class StartStep {
  create_pipe,
  create_process,
  join_own_group,
  redirect_streams,
  enter_working_folder,
  drop_supplementary_groups,
  take_unprivileged_group,
  take_unprivileged_user,
  execute_program,
};

// The step in words, as "enter its working folder".
const char *describe(StartStep step);

struct StartFailure {
  StartStep step;
  // errno, or on Windows the system's error code.
  int error;
};

struct StartedProcess {
#ifdef _WIN32
  NativeHandle process = nullptr;
  // Null where the process has no job of its own.
  NativeHandle job = nullptr;
#else
  pid_t id = -1;
  // Closed by the program's start; confirm_start reads it.
  int start_report = -1;
#endif
  // Set when the child could not be made, or could not become the
  // program; a child that exists must still be waited for.
  std::optional<StartFailure> failure;
};

// Starts the program. On POSIX systems the child may still be on its way
// to the program on return: confirm_start tells whether it got there, and
// the caller can first note the child, to end it on a signal.
StartedProcess start_process(const ProcessStart &start);

#ifndef _WIN32
// Waits until the child has become the program or failed to, and sets the
// failure in that case.
void confirm_start(StartedProcess &process);
#endif

} // namespace complex32dynamic_system
