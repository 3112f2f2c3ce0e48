#pragma once

// A series file parsed to JSON with only the members this tool reads, in
// time that grows with the file's size alone, however many names it holds.

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace complex32dynamic_stats {

// Throws the JSON library's parse_error for text that is not JSON.
nlohmann::ordered_json parse_known_members(std::string_view text);

} // namespace complex32dynamic_stats
