// The child processes of the tests on Windows.

#include "start_process.hpp"
#include "subprocess.hpp"
#include "subprocess_common.hpp"

#include <windows.h>

#include <string>
#include <system_error>

namespace test_support {

namespace fs = std::filesystem;
namespace system_calls = complex32dynamic_system;
using namespace subprocess_common;

// The input handle is the pipe's writing end, and null once it is closed.
struct Child::Handles {
  HANDLE process;
  HANDLE input;
};

namespace {

HANDLE create_file(const fs::path &path, SECURITY_ATTRIBUTES &inherit) {
  // Sharing for reading lets output_so_far open the file while the child still writes to it.
  // CREATE_ALWAYS empties a file left from an earlier child.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    fail("cannot create " + path.string());
  return file;
}

} // namespace

Child::Child(const ChildSpec &spec) : spec_(spec) {
  // TRUE makes the handles created with it inheritable, as the child's streams have to be.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE input_read = nullptr;
  HANDLE input_write = nullptr;
  if (!CreatePipe(&input_read, &input_write, &inherit, 0))
    fail("cannot create a pipe");
  // The writing end stays with the parent: an inherited copy would hold the pipe open, and the
  // child would never see its input end.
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
    // The reader is gone before the child starts, so its writes to this pipe fail.
    CloseHandle(output_read);
    break;
  }
  case ChildOutput::full_device:
    throw std::logic_error("Windows has no full device");
  }
  HANDLE error = create_file(error_path(spec), inherit);
  // The error file has been created empty for wait to read back; the null handle then makes the
  // start use the output for both streams.
  if (spec.output == ChildOutput::captured_with_error) {
    CloseHandle(error);
    error = nullptr;
  }

  system_calls::ProcessStart start = process_start(spec);
  start.input = input_read;
  start.output = output;
  start.error = error != nullptr ? error : output;
  const system_calls::StartedProcess process =
      system_calls::start_process(start);
  CloseHandle(input_read);
  CloseHandle(output);
  // Null means the output handle served both streams, and that one is already closed.
  if (error != nullptr)
    CloseHandle(error);
  // The recorded error is thrown directly, not through fail, because the CloseHandle calls may
  // have changed the last error.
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
    // Termination is only requested here; the wait makes sure the process is gone before the
    // destructor returns.
    TerminateProcess(handles_->process, 1);
    WaitForSingleObject(handles_->process, INFINITE);
  }
  CloseHandle(handles_->process);
}

bool Child::has_exited() {
  // A zero timeout only polls. Once the process has ended, wait returns without blocking and
  // records the exit code; the result it returns is dropped here.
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
  // Null tells the destructor that this handle is already closed.
  handles_->input = nullptr;
}

ChildResult Child::wait() {
  if (!exited_) {
    WaitForSingleObject(handles_->process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(handles_->process, &code);
    // Codes above the int range turn negative: 0xC0000005, an access violation, becomes
    // -1073741819.
    exit_code_ = static_cast<int>(code);
    exited_ = true;
  }
  // A later call skips the wait and reads the files again. The process handle stays open until the
  // destructor.
  return {exit_code_, read_file(output_path(spec_)),
          read_file(error_path(spec_))};
}

const char *const subprocess_common::executable_suffix = ".exe";

} // namespace test_support
