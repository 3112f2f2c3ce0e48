#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

// Input the tool cannot use: a missing path, a file that is not what it
// should be. The message names the file, and the line where there is one.
class InputError : public std::runtime_error {
public:
  InputError(const std::string &file, const std::string &what)
      : std::runtime_error(file + ": " + what) {}
  InputError(const std::string &file, std::size_t line, const std::string &what)
      : std::runtime_error(file + ":" + std::to_string(line) + ": " + what) {}
};
