#pragma once

// Reads the files the tool is given, or that a run leaves: never waiting on
// one, such as a FIFO that nothing writes.

#include <cstddef>
#include <filesystem>
#include <string>

// The contents of the file, up to one byte over the largest, so that a
// parser can tell that it is too long. Anything but a regular file, and a
// file that cannot be read, throws an InputError naming the file by name.
std::string read_input_file(const std::filesystem::path &path,
                            const std::string &name, std::size_t largest);
