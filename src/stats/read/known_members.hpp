#pragma once

// A series file parsed to JSON with only the members this tool reads, in
// time that grows with the file's size alone, however many names it holds,
// and in memory bounded by the shape of a series, whatever the file holds.

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace complex32dynamic_stats {

// A part of the file that no series has, found while parsing, such as more
// runs than a series holds: what is wrong, and where, as the reader of the
// parsed members names it.
struct MisshapenMember {
  std::string place;
  std::string what;
};

// Only the members a series has are kept, each where a series has it: an
// object or an array where the series has a value or the other kind of
// container is kept empty, for the reader to refuse. So nothing in the file
// can make the result larger than a series of most_runs runs with their
// texts. Throws the JSON library's parse_error for text that is not JSON,
// and MisshapenMember for more runs than a series holds.
nlohmann::ordered_json parse_known_members(std::string_view text);

} // namespace complex32dynamic_stats
