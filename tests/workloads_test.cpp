// Each workload through the real function: the buffer it allocates, what it
// holds when released, the draws it takes and the library calls it makes.

#include "../src/workloads.hpp"
#include "substitutes/counting_remainder.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

struct Allocation {
  std::size_t size = 0;
  const void *address = nullptr;
  bool released = false;
  std::vector<unsigned char> contents_at_release;
};

// The array allocations made while a workload runs.
std::vector<Allocation> allocations;
bool recording = false;

void *record_allocation(void *address, std::size_t size) {
  if (recording)
    allocations.push_back({size, address, false, {}});
  return address;
}

void record_release(void *address) {
  if (!recording)
    return;
  for (Allocation &allocation : allocations) {
    if (allocation.address != address || allocation.released)
      continue;
    const auto *bytes = static_cast<const unsigned char *>(address);
    allocation.contents_at_release.assign(bytes, bytes + allocation.size);
    allocation.released = true;
  }
}

} // namespace

void *operator new[](std::size_t size) {
  return record_allocation(::operator new(size), size);
}
void *operator new[](std::size_t size, std::align_val_t alignment) {
  return record_allocation(::operator new(size, alignment), size);
}
void operator delete[](void *address) noexcept {
  record_release(address);
  ::operator delete(address);
}
void operator delete[](void *address, std::size_t) noexcept {
  record_release(address);
  ::operator delete(address);
}
void operator delete[](void *address, std::align_val_t alignment) noexcept {
  record_release(address);
  ::operator delete(address, alignment);
}
void operator delete[](void *address, std::size_t,
                       std::align_val_t alignment) noexcept {
  record_release(address);
  ::operator delete(address, alignment);
}

namespace complex32dynamic {

namespace {

// The draws that follow a seed: one per element, and the one after them.
std::vector<int> draws_after(unsigned seed) {
  std::srand(seed);
  std::vector<int> draws(element_count + 1);
  for (int &draw : draws)
    draw = std::rand();
  return draws;
}

template <class Element>
Element element_at(const std::vector<unsigned char> &bytes,
                   std::size_t offset) {
  Element element;
  std::memcpy(&element, bytes.data() + offset, sizeof element);
  return element;
}

// Checks every element, reporting only the first that is wrong.
using ElementCheck = bool (*)(const std::vector<unsigned char> &buffer,
                              const std::vector<int> &draws, std::size_t i);

// Draws reach RAND_MAX: 2^31 - 1 with glibc, 32767 on Windows, where a draw of
// 32767 stores -5368676352.
bool holds_offset_less_remainder(const std::vector<unsigned char> &buffer,
                                 const std::vector<int> &draws, std::size_t i) {
  return element_at<std::int64_t>(buffer, 8 * i) ==
         -5368676351 - draws[i] % 127;
}

// The float workload's constant, lowest address first: whatever the
// remainder, the difference rounds back to it.
bool holds_float_constant(const std::vector<unsigned char> &buffer,
                          const std::vector<int> &, std::size_t i) {
  const unsigned char constant[10] = {0x00, 0x20, 0x00, 0x00, 0x20,
                                      0x00, 0x00, 0xA0, 0x81, 0x43};
  return std::memcmp(buffer.data() + 16 * i, constant, sizeof constant) == 0;
}

// A letter is stored before its element's draw, so the previous draw picks
// it from AGCTGATC; the first element gets A.
bool holds_letter_of_previous_draw(const std::vector<unsigned char> &buffer,
                                   const std::vector<int> &draws,
                                   std::size_t i) {
  const char16_t alphabet[8] = {u'A', u'G', u'C', u'T', u'G', u'A', u'T', u'C'};
  const int previous = i == 0 ? 0 : draws[i - 1];
  return element_at<char16_t>(buffer, 2 * i) == alphabet[previous % 8];
}

struct WorkloadCase {
  const char *name;
  void (*workload)();
  std::size_t buffer_size;
  long fmod_calls;
  long fmodl_calls;
  ElementCheck holds_element;
};

const WorkloadCase workload_cases[] = {
    {"integer", integer_simulation, 262144, element_count, 0,
     holds_offset_less_remainder},
    {"float", float_simulation, 524288, 0, element_count, holds_float_constant},
    {"dna", dna_simulation, 65536, 0, 0, holds_letter_of_previous_draw},
};

void PrintTo(const WorkloadCase &c, std::ostream *out) { *out << c.name; }

class Workload : public testing::TestWithParam<WorkloadCase> {};

TEST_P(Workload, FillsAndReleasesOneFreshBufferWithOneDrawPerElement) {
  const WorkloadCase &c = GetParam();
  for (unsigned seed : {1u, 20060808u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const std::vector<int> draws = draws_after(seed);
    allocations.clear();
    fmod_calls = 0;
    fmodl_calls = 0;

    std::srand(seed);
    recording = true;
    c.workload();
    recording = false;

    // Exactly as many draws as elements: the next draw is the one after.
    EXPECT_EQ(std::rand(), draws[element_count]);
    EXPECT_EQ(fmod_calls, c.fmod_calls);
    EXPECT_EQ(fmodl_calls, c.fmodl_calls);
    ASSERT_EQ(allocations.size(), 1u);
    const Allocation &buffer = allocations.front();
    EXPECT_EQ(buffer.size, c.buffer_size);
    ASSERT_TRUE(buffer.released) << "the buffer outlives the call";
    for (std::size_t i = 0; i < static_cast<std::size_t>(element_count); ++i)
      ASSERT_TRUE(c.holds_element(buffer.contents_at_release, draws, i))
          << "element " << i << " (draw " << draws[i] << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Workloads, Workload, testing::ValuesIn(workload_cases),
                         [](const auto &test) { return test.param.name; });

} // namespace

} // namespace complex32dynamic
