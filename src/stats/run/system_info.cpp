/*
 * Gathers what identifies the machine and the moment of a series. Details that cannot be found
 * become empty strings rather than errors, so a series can run where the processor or the system
 * does not offer them.
 */
#include "run/system_info.hpp"

#include <array>
#include <cstring>
#include <ctime>
#include <fstream>
#include <thread>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace complex32dynamic_stats {

namespace {

std::string trimmed(const std::string &text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos)
    return "";
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// The brand string the processor reports through cpuid, as "Intel(R) Core(TM)
// i5-...": the model without any operating system's naming of it.
std::string cpu_brand() {
#if defined(__i386__) || defined(__x86_64__)
  // Clang's <cpuid.h> returns the highest leaf as an int, GCC's unsigned.
  if (static_cast<unsigned>(__get_cpuid_max(0x80000000, nullptr)) < 0x80000004)
    return "";
  std::array<unsigned, 12> words{};
  for (unsigned leaf = 0; leaf < 3; ++leaf) {
    // Each leaf fills four words of 4 bytes, so leaf 2 starts at word 8 and the three make 48
    // bytes.
    const std::size_t first = std::size_t{4} * leaf;
    __get_cpuid(0x80000002 + leaf, &words[first], &words[first + 1],
                &words[first + 2], &words[first + 3]);
  }
  // The 49th byte stays zero and ends the string even if the processor fills all 48.
  char brand[49] = {};
  std::memcpy(brand, words.data(), 48);
  return trimmed(brand);
#else
  return "";
#endif
}

std::string cpu_governor(unsigned cpu) {
  std::ifstream file("/sys/devices/system/cpu/cpu" + std::to_string(cpu) +
                     "/cpufreq/scaling_governor");
  std::string governor;
  // If the file cannot be opened, getline fails and governor stays empty.
  std::getline(file, governor);
  return governor;
}

} // namespace

Machine describe_machine(std::optional<unsigned> pinned_cpu) {
  Machine machine;
  machine.cpu = cpu_brand();
  machine.logical_processors = std::thread::hardware_concurrency();
  describe_system(machine);
  // Without a pinned processor, the governor of processor 0 stands for the machine.
  machine.cpu_governor = cpu_governor(pinned_cpu.value_or(0));
  return machine;
}

std::string utc_timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
#ifdef _WIN32
  gmtime_s(&parts, &now);
#else
  gmtime_r(&now, &parts);
#endif
  // A four-digit year makes 20 characters and the final NUL, well within 32.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

} // namespace complex32dynamic_stats
