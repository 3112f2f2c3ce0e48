#pragma once

// The buffers' element_count, which the result file's rate counts in.
#include "result_format.hpp"

#include <cstdint>

namespace complex32dynamic {

// A long double in a 16-byte slot. x86-64 pads long double to 16 bytes, but
// 32-bit x86 packs it in 12; the alignment gives every platform the same
// buffer and the same memory traffic.
struct alignas(16) extended_slot {
  long double value;
};
static_assert(sizeof(extended_slot) == 16);
// new[] honours the slot's alignment on every platform, as the language
// requires, so the buffer's slots start on 16-byte boundaries.
static_assert(alignof(extended_slot) == 16);

// Each workload allocates its own buffer, fills every element with one draw
// of rand per element, and releases the buffer before returning. The caller
// seeds the generator.
void integer_simulation();
void float_simulation();
void dna_simulation();

// The loops of the workloads alone, over a buffer of element_count elements
// that the caller provides.
void fill_integers(std::int64_t *buffer);
void fill_extended(extended_slot *buffer);
void fill_letters(std::uint16_t *buffer);

} // namespace complex32dynamic
