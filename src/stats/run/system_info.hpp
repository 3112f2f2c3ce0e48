#pragma once

// What the tool can learn of the machine it runs on, and the keeping of its
// runs to one processor of it.

#include "model/series.hpp"

#include <optional>
#include <string>

namespace complex32dynamic_stats {

// The machine; cpu_governor is that of the given processor, or of the first
// one when the runs are not pinned.
Machine describe_machine(std::optional<unsigned> pinned_cpu);

// The operating system, its version, its C library and the machine's name,
// each as the system tells it; what it does not tell stays as it was.
void describe_system(Machine &machine);

// The present time in UTC, as 2026-12-15T10:20:00Z.
std::string utc_timestamp();

// Pins this process, and so every run it starts, to one processor. Throws
// std::runtime_error if the processor cannot be used.
void pin_to_cpu(unsigned cpu);

} // namespace complex32dynamic_stats
