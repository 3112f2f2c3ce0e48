#pragma once

// A value that may be unknown as JSON: null where nothing is known, else
// the value itself. The series file and the JSON report write their values
// so.

#include <nlohmann/json.hpp>

#include <type_traits>
#include <variant>

namespace complex32dynamic_stats {

template <typename... Known>
nlohmann::ordered_json
json_of(const std::variant<std::monostate, Known...> &value) {
  return std::visit(
      [](const auto &known) -> nlohmann::ordered_json {
        if constexpr (std::is_same_v<std::decay_t<decltype(known)>,
                                     std::monostate>)
          return nullptr;
        else
          return known;
      },
      value);
}

} // namespace complex32dynamic_stats
