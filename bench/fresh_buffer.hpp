#pragma once

// What a workload pays for its memory, as the benchmarks measure it apart
// from its loop.

#include "../src/workloads.hpp"

#include <benchmark/benchmark.h>

#include <cstddef>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace complex32dynamic {

// Allocates a buffer of the workload's size, writes one byte on each page,
// and releases it: what a workload pays for its memory besides its loop.
template <class Element> void touch_fresh_buffer() {
  constexpr std::size_t page_size = 4096;
  constexpr std::size_t size = sizeof(Element) * element_count;
  auto *buffer = new Element[element_count];
  auto *bytes = reinterpret_cast<unsigned char *>(buffer);
  for (std::size_t offset = 0; offset < size; offset += page_size)
    bytes[offset] = 0;
  benchmark::DoNotOptimize(bytes);
  benchmark::ClobberMemory();
  delete[] buffer;
}

// In the program every buffer is the first of its size and lands on pages
// the process has never touched. Called again and again, the allocator would
// hand back the same warm pages instead; a fixed threshold below every
// buffer's size has each one mapped fresh from the system.
inline void map_every_buffer_fresh() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 16 * 1024);
#endif
}

} // namespace complex32dynamic
