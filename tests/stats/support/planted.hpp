#pragma once

// What the attacks on a shared folder plant where the tool writes a file,
// and how they find it left: at the temporary names that the tests' build
// of the tool tries first, and on the way to the file.

#include "support/hostile.hpp"

#include <string>
#include <vector>

#ifndef _WIN32

namespace complex32dynamic_stats::hostile {

// The suffix of the temporary names that the tests' build of the tool
// tries first (see substitutes/chosen_temporary_suffix.cpp): what a
// neighbour would plant had he guessed the shipped tool's random one.
inline constexpr const char *planted_suffix = "PlantedXyz";

// Plants at the file's first temporary name what PLANT makes at a path.
template <typename Plant>
void plant_at_temporary_name(const fs::path &file, Plant plant) {
  fs::path planted = file;
  planted += std::string(".tmp") + planted_suffix;
  plant(planted);
}

// Runs the tests' build of the tool, whose first try at a temporary name
// meets what was planted there.
ChildResult
run_meeting_planted_names(const Hostile &test,
                          const std::vector<std::string> &arguments);

// What was planted at the temporary name of the file is still there and
// still another user's: the tool neither wrote through it nor removed it.
void expect_planted_left(const fs::path &file);

// A link at NAME to the folder elsewhere, of another user if not the
// tool's; and that nothing reached that folder.
void plant_link_to_elsewhere(const Hostile &test, const fs::path &name,
                             bool of_another_user);
void expect_nothing_elsewhere(const Hostile &test);

} // namespace complex32dynamic_stats::hostile

#endif
