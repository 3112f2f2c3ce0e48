/*
 * Writes the report line by line, flushing each one. A file whose write fails is reported, closed
 * and set to null, so that later lines and close_output skip it, while its message stays in the
 * Output for repeat_loss_message.
 */
#include "output.hpp"

#include "output_parts.hpp"

#include <cerrno>
#include <cstring>
#include <string>

// Creating the file is each platform's: output_posix.cpp or
// output_windows.cpp.

namespace complex32dynamic {

std::string report_file_error(const char *action, const char *file_name,
                              const char *reason) {
  const std::string message = std::string("complex32dynamic: cannot ") +
                              action + " " + file_name + ": " + reason + "\n";
  // The Windows C runtime buffers standard error when it is not a console.
  std::fputs(message.c_str(), stderr);
  std::fflush(stderr);
  return message;
}

Output console_output() { return {stdout, nullptr, {}}; }

void write_line(Output &output, std::string_view text) {
  if (output.stream == nullptr)
    return;
  std::string line(text);
  line += '\n';
  errno = 0;
  if (std::fwrite(line.data(), 1, line.size(), output.stream) == line.size() &&
      std::fflush(output.stream) == 0)
    return;
  // The console has no file name, so its stream stays in use after an error.
  if (output.file_name == nullptr)
    return;
  output.loss_message =
      report_file_error("write", output.file_name, std::strerror(errno));
  std::fclose(output.stream);
  output.stream = nullptr;
}

void repeat_loss_message(const Output &output) {
  std::fputs(output.loss_message.c_str(), stderr);
  std::fflush(stderr);
}

void close_output(Output &output) {
  if (output.stream == nullptr)
    return;
  // Closing can still flush and fail; clearing errno keeps an older error out of the message.
  errno = 0;
  if (std::fclose(output.stream) != 0 && output.file_name != nullptr)
    report_file_error("write", output.file_name, std::strerror(errno));
  output.stream = nullptr;
}

} // namespace complex32dynamic
