/*
 * Describes Windows through its own calls and pins the process by an affinity mask; a lookup that
 * fails leaves its field of the machine untouched, while a failed pin throws.
 */
#include "run/system_info.hpp"

#include <stdexcept>

#include <windows.h>

namespace complex32dynamic_stats {

void describe_system(Machine &machine) {
  // GetVersionEx reports the version the program was built for, not the
  // system's; ntdll's RtlGetVersion tells the truth.
  using GetVersion = LONG(WINAPI *)(OSVERSIONINFOW *);
  machine.os = "Windows";
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  // The step through void (*)() avoids a compiler's warning about casting between unlike function
  // types.
  const auto get_version =
      ntdll == nullptr
          ? nullptr
          : reinterpret_cast<GetVersion>(reinterpret_cast<void (*)()>(
                GetProcAddress(ntdll, "RtlGetVersion")));
  OSVERSIONINFOW version{};
  // The call reads this size to know which structure it was given.
  version.dwOSVersionInfoSize = sizeof version;
  if (get_version != nullptr && get_version(&version) == 0)
    machine.os_version = std::to_string(version.dwMajorVersion) + "." +
                         std::to_string(version.dwMinorVersion) + "." +
                         std::to_string(version.dwBuildNumber);
  machine.c_library = "msvcrt";
  char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  // Goes in as the buffer's size, comes back as the name's length without the NUL.
  DWORD length = sizeof name;
  if (GetComputerNameA(name, &length) != 0)
    machine.host_name.assign(name, length);
}

void pin_to_cpu(unsigned cpu) {
  // Tested before the shift, which is undefined from the mask's width on.
  if (cpu >= sizeof(DWORD_PTR) * 8 ||
      !SetProcessAffinityMask(GetCurrentProcess(), DWORD_PTR{1} << cpu))
    throw std::runtime_error("cannot pin the runs to processor " +
                             std::to_string(cpu));
}

} // namespace complex32dynamic_stats
