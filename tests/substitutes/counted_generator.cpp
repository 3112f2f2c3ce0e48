#include "counted_generator.hpp"

// The C library's declarations are left out: they differ from platform to
// platform in their exception specification, which a definition must match.
extern "C" void srand(unsigned seed);
extern "C" int rand();

long draws_taken = 0;
long seeds_given = 0;
unsigned last_seed = 0;

namespace {

// Unseeded, a generator starts as if seeded with 1.
unsigned long long state = 1;

// Every library's RAND_MAX is at least this.
constexpr unsigned long long largest_draw = 32767;

} // namespace

extern "C" void srand(unsigned seed) {
  ++seeds_given;
  last_seed = seed;
  state = seed;
}

extern "C" int rand() {
  ++draws_taken;
  state = state * 6364136223846793005ULL + 1442695040888963407ULL;
  return static_cast<int>((state >> 33) % (largest_draw + 1));
}
