// For a build of the program that runs out of memory at the float workload:
// its buffer, and only that, cannot be allocated.

#include "workloads.hpp"

#include <cstddef>
#include <new>

namespace {

constexpr std::size_t refused_size =
    complex32dynamic::element_count * sizeof(complex32dynamic::extended_slot);

// What the library's allocation does when memory runs out.
[[noreturn]] void refuse() {
  for (;;) {
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr)
      throw std::bad_alloc();
    handler();
  }
}

} // namespace

void *operator new[](std::size_t size) {
  if (size == refused_size)
    refuse();
  return ::operator new(size);
}

void *operator new[](std::size_t size, std::align_val_t alignment) {
  if (size == refused_size)
    refuse();
  return ::operator new(size, alignment);
}

// The arrays come from the single-object allocation, so they go back to it.
void operator delete[](void *address) noexcept { ::operator delete(address); }
void operator delete[](void *address, std::size_t) noexcept {
  ::operator delete(address);
}
void operator delete[](void *address, std::align_val_t alignment) noexcept {
  ::operator delete(address, alignment);
}
void operator delete[](void *address, std::size_t,
                       std::align_val_t alignment) noexcept {
  ::operator delete(address, alignment);
}
