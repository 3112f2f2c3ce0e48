#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace complex32dynamic_stats {

// Input the tool cannot use: a missing path, a file that is not what it
// should be. The message names the file, and the line where there is one.
class InputError : public std::runtime_error {
public:
  // A message that names its file already.
  explicit InputError(const std::string &message)
      : std::runtime_error(message) {}
  InputError(const std::string &file, const std::string &what)
      : std::runtime_error(file + ": " + what) {}
  InputError(const std::string &file, std::size_t line, const std::string &what)
      : std::runtime_error(file + ":" + std::to_string(line) + ": " + what) {}
};

// Several files of one folder that are not what they should be, each with
// its own message, so that one reading names every one of them.
class InputErrors : public InputError {
public:
  explicit InputErrors(std::vector<std::string> messages)
      : InputError(messages.front() + " (and " +
                   std::to_string(messages.size() - 1) + " more)"),
        messages_(std::move(messages)) {}
  const std::vector<std::string> &messages() const { return messages_; }

private:
  std::vector<std::string> messages_;
};

// Refuses the input with each of the messages, of which there is one or
// more: one error, or one for every file.
[[noreturn]] inline void refuse_input(std::vector<std::string> messages) {
  if (messages.size() == 1)
    throw InputError(messages.front());
  throw InputErrors(std::move(messages));
}

} // namespace complex32dynamic_stats
