/*
 * Threads take task indexes from one shared counter until it runs past the count or a task fails;
 * the caller works beside its helpers, then joins them.
 */
#include "analyse/parallel.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace complex32dynamic_stats {

unsigned processors_available() {
  return std::max(1u, std::thread::hardware_concurrency());
}

void run_tasks(std::size_t count, unsigned jobs,
               const std::function<void(std::size_t)> &task) {
  if (jobs <= 1 || count <= 1) {
    for (std::size_t index = 0; index < count; ++index)
      task(index);
    return;
  }

  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr failure;
  std::mutex failure_lock;
  auto work = [&] {
    while (!failed.load(std::memory_order_relaxed)) {
      // Relaxed order is enough: fetch_add gives each index to one thread, and the joins make the
      // results visible to the caller.
      const std::size_t index = next.fetch_add(1, std::memory_order_relaxed);
      if (index >= count)
        return;
      try {
        task(index);
      } catch (...) {
        const std::lock_guard<std::mutex> hold(failure_lock);
        if (!failure)
          failure = std::current_exception();
        failed = true;
      }
    }
  };

  // With 8 jobs and 3 tasks, 2 helpers; count is at least 2 here, so the subtraction cannot wrap.
  const std::size_t helpers =
      std::min<std::size_t>(jobs, count) - 1; // the caller works too
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  for (std::size_t k = 0; k < helpers; ++k) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error &) {
      // No more threads to be had: those running share the work.
      break;
    }
  }
  // What a task throws is caught inside work, so the joins are still reached; destroying an
  // unjoined thread would end the program.
  work();
  for (std::thread &thread : threads)
    thread.join();
  if (failure)
    std::rethrow_exception(failure);
}

} // namespace complex32dynamic_stats
