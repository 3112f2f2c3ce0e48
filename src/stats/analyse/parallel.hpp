#pragma once

// Independent pieces of work shared among threads: each piece writes only
// its own results, so what they make is the same whatever the number of
// threads.

#include <cstddef>
#include <functional>

namespace complex32dynamic_stats {

// Every logical processor of the machine; 1 where it does not say.
unsigned processors_available();

// Runs task(0) to task(count - 1), each once, on up to jobs threads (the
// calling one among them), handing the indexes out in order, and returns
// when all have finished. A task must touch nothing another task writes.
// The first exception a task throws is thrown again here, once every
// thread has stopped; the tasks not yet begun are then left out.
void run_tasks(std::size_t count, unsigned jobs,
               const std::function<void(std::size_t)> &task);

} // namespace complex32dynamic_stats
