#pragma once

// The series file as run writes it: JSON, its format version first, its
// context in the one description that the reader follows too
// (read/context_fields.hpp).

#include "model/series.hpp"

#include <string>

namespace complex32dynamic_stats {

std::string series_file_text(const Series &series);

} // namespace complex32dynamic_stats
