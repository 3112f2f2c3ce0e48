#pragma once

#include <cstdint>

// Elements in each workload's buffer, and loop iterations of each workload:
// the numerator of the reported rate.
inline constexpr std::int64_t element_count = 32768;

// Each workload allocates its own buffer, fills every element with one draw
// of rand per element, and releases the buffer before returning. The caller
// seeds the generator.
void integer_simulation();
void float_simulation();
void dna_simulation();
