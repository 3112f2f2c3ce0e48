// For a build of the program that runs out of memory at the float workload:
// its buffer, and only that, cannot be allocated.

#include <cstddef>
#include <new>

namespace {

constexpr std::size_t refused_size = 32768 * 16;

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
