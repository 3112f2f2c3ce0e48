#include "workloads.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace complex32dynamic {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the float workload needs the x87 80-bit extended format "
              "(long double with a 64-bit significand) on this platform");

namespace {

// The buffers are never read back, so an optimiser may drop the stores, the
// loop and the allocation itself (Clang does). An empty asm that receives the
// buffer and may read any memory forbids that without adding an instruction
// to the loop.
void keep_contents(const void *buffer) {
  __asm__ __volatile__("" : : "r"(buffer) : "memory");
}

} // namespace

void fill_integers(std::int64_t *buffer) {
  constexpr double divisor = 127.0;
  constexpr double offset = -5368676351.0;

  for (std::int64_t i = 0; i < element_count; ++i) {
    const double remainder =
        std::fmod(static_cast<double>(std::rand()), divisor);
    buffer[i] = static_cast<std::int64_t>(offset - remainder);
  }
  keep_contents(buffer);
}

void fill_extended(extended_slot *buffer) {
  constexpr long double divisor = 127.0L;
  // Near this value extended numbers lie 2^835 apart, so subtracting any
  // remainder leaves it unchanged: every slot ends up holding exactly it.
  constexpr long double offset = 0x1.4000004000004p+898L;

  for (std::int64_t i = 0; i < element_count; ++i) {
    const long double remainder =
        std::fmod(static_cast<long double>(std::rand()), divisor);
    buffer[i].value = offset - remainder;
  }
  keep_contents(buffer);
}

void fill_letters(std::uint16_t *buffer) {
  const std::uint16_t dna_alphabet[8] = {u'A', u'G', u'C', u'T',
                                         u'G', u'A', u'T', u'C'};

  // Each element gets its letter before its draw, so the letter is the one
  // that the previous draw picked; the first element gets the first letter.
  unsigned draw = 0;
  for (std::int64_t i = 0; i < element_count; ++i) {
    buffer[i] = dna_alphabet[draw % 8];
    draw = static_cast<unsigned>(std::rand());
  }
  keep_contents(buffer);
}

void integer_simulation() {
  auto *buffer = new std::int64_t[element_count];
  fill_integers(buffer);
  delete[] buffer;
}

void float_simulation() {
  auto *buffer = new extended_slot[element_count];
  fill_extended(buffer);
  delete[] buffer;
}

void dna_simulation() {
  auto *buffer = new std::uint16_t[element_count];
  fill_letters(buffer);
  delete[] buffer;
}

} // namespace complex32dynamic
