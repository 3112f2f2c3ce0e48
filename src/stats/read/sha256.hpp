#pragma once

// SHA-256, to tell whether two series ran the same program file, and
// whether a history holds a series file already.

#include <filesystem>
#include <string>
#include <string_view>

namespace complex32dynamic_stats {

// The digest of the bytes, as 64 lowercase hexadecimal digits.
std::string sha256_hex(std::string_view bytes);

// The digest of a file's contents; empty if the file cannot be read.
std::string sha256_hex_of_file(const std::filesystem::path &path);

} // namespace complex32dynamic_stats
