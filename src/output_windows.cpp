#include "output.hpp"

#include "output_parts.hpp"

#include <cerrno>
#include <cstring>

namespace complex32dynamic {

// Windows has neither signal: a failed write is an error already.
void ignore_write_signals() {}

Output create_file_output(const char *file_name) {
  std::FILE *stream = std::fopen(file_name, "w");
  if (stream == nullptr)
    return {nullptr, file_name,
            report_file_error("create", file_name, std::strerror(errno))};
  return {stream, file_name, {}};
}

} // namespace complex32dynamic
