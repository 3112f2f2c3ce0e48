#pragma once

// A series file's text made JSON: refused before the parser takes it where
// it is too large, not text, or holds more than the parser should keep
// whole, and each fault of the parser said in the file's words.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace complex32dynamic_stats {

// The members a series has (parse_known_members), or an InputError naming
// the file, and the line where there is one.
nlohmann::ordered_json parse_series_json(std::string_view text,
                                         const std::string &file_name);

} // namespace complex32dynamic_stats
