/*
 * Takes the system's name and release from uname, the C library from glibc itself, and binds the
 * process to one processor on Linux; on other systems a request to pin ends in an exception.
 */
#include "run/system_info.hpp"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <sys/utsname.h>

#ifdef __linux__
#include <sched.h>
#endif

#ifdef __GLIBC__
#include <gnu/libc-version.h>
#endif

namespace complex32dynamic_stats {

void describe_system(Machine &machine) {
  utsname names{};
  if (uname(&names) == 0) {
    machine.os = names.sysname;
    machine.os_version = names.release;
    machine.host_name = names.nodename;
  }
#ifdef __GLIBC__
  machine.c_library = "glibc";
  machine.c_library_version = gnu_get_libc_version();
#endif
}

#ifdef __linux__

void pin_to_cpu(unsigned cpu) {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The set's bits are numbered from 0, so CPU_SETSIZE itself is already out of range.
  if (cpu >= CPU_SETSIZE)
    throw std::runtime_error("no processor " + std::to_string(cpu));
  CPU_SET(cpu, &set);
  // Pid 0 means the caller. Processes forked later inherit the mask.
  if (sched_setaffinity(0, sizeof set, &set) != 0)
    throw std::runtime_error("cannot pin the runs to processor " +
                             std::to_string(cpu) + ": " + std::strerror(errno));
}

#else

// POSIX has no call that keeps a process to one processor.
void pin_to_cpu(unsigned cpu) {
  throw std::runtime_error("cannot pin the runs to processor " +
                           std::to_string(cpu) + ": " + std::strerror(ENOSYS));
}

#endif

} // namespace complex32dynamic_stats
