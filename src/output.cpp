#include "output.hpp"

#include <cerrno>
#include <cstring>
#include <string>

namespace {

void report_file_error(const char *action, const char *file_name, int error) {
  std::fprintf(stderr, "complex32dynamic: cannot %s %s: %s\n", action,
               file_name, std::strerror(error));
}

} // namespace

Output console_output() { return {stdout, nullptr}; }

Output create_file_output(const char *file_name) {
  std::FILE *stream = std::fopen(file_name, "w");
  if (stream == nullptr)
    report_file_error("create", file_name, errno);
  return {stream, file_name};
}

void write_line(Output &output, std::string_view text) {
  if (output.stream == nullptr)
    return;
  std::string line(text);
  line += '\n';
  errno = 0;
  if (std::fwrite(line.data(), 1, line.size(), output.stream) == line.size() &&
      std::fflush(output.stream) == 0)
    return;
  if (output.file_name == nullptr)
    return;
  report_file_error("write", output.file_name, errno);
  std::fclose(output.stream);
  output.stream = nullptr;
}

void close_output(Output &output) {
  if (output.stream == nullptr)
    return;
  errno = 0;
  if (std::fclose(output.stream) != 0 && output.file_name != nullptr)
    report_file_error("write", output.file_name, errno);
  output.stream = nullptr;
}
