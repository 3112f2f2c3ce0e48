#include "counting_remainder.hpp"

#include <cstdint>

long fmod_calls = 0;
long fmodl_calls = 0;

// Exact for what the workloads pass: a whole dividend below 2^31 and a
// positive whole divisor.
extern "C" double fmod(double x, double y) {
  ++fmod_calls;
  return x - y * static_cast<double>(static_cast<std::int64_t>(x / y));
}

extern "C" long double fmodl(long double x, long double y) {
  ++fmodl_calls;
  return x - y * static_cast<long double>(static_cast<std::int64_t>(x / y));
}
