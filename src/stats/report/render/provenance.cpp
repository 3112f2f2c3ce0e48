#include "report/render/provenance.hpp"

#include "text/name_text.hpp"
#include "text/table_layout.hpp"

#include <string_view>

namespace complex32dynamic_stats {

namespace {

// Every name and string of a series file is outside input, written with
// text_name.

// Where the series came from, as far as it is known: the runs and date,
// then the program.
std::string origin_line(const Series &series) {
  std::string text = text_name(series.name) + ": " +
                     std::to_string(series.runs.size()) + " runs";
  if (!series.context)
    return text + " (a folder of result files)";
  return text + ", " + text_name(series.context->date);
}

// A program unpacked from one of our archives, as the fleet's playbook
// does into a temporary folder, is named from the archive's folder on,
// which gives its version and platform; the folder before it is gone.
std::string program_text(const std::string &path) {
  constexpr std::string_view archive = "complex32dynamic-";
  for (std::size_t start = path.find(archive); start != std::string::npos;
       start = path.find(archive, start + 1)) {
    const std::size_t after = start + archive.size();
    const bool folder_start =
        start > 0 && (path[start - 1] == '/' || path[start - 1] == '\\');
    if (folder_start && after < path.size() && path[after] >= '0' &&
        path[after] <= '9')
      return path.substr(start);
  }
  return path;
}

std::string program_line(const SeriesContext &context) {
  std::string text = "of " + text_name(program_text(context.program_path));
  if (!context.program_sha256.empty())
    text +=
        " (SHA-256 " + text_name(context.program_sha256.substr(0, 12)) + "...)";
  return text;
}

std::string machine_line(const Machine &machine) {
  std::string text = "on " + (machine.cpu.empty() ? "an unknown processor"
                                                  : text_name(machine.cpu));
  if (machine.logical_processors != 0)
    text += ", " + std::to_string(machine.logical_processors) +
            " logical processors";
  text += ", " + text_name(machine.os) + " " + text_name(machine.os_version);
  if (!machine.c_library.empty())
    text += ", " + text_name(machine.c_library);
  // Appended apart: GCC 12 takes " " + a string here for an overlapping
  // copy (-Wrestrict).
  if (!machine.c_library.empty() && !machine.c_library_version.empty()) {
    text += ' ';
    text += text_name(machine.c_library_version);
  }
  return text;
}

std::string pinning_text(const SeriesContext &context) {
  if (!context.pinned_cpu)
    return "";
  return ", pinned to processor " + std::to_string(*context.pinned_cpu);
}

} // namespace

// The origin of a series, wrapped; its machine may be said already, by the
// series before it.
std::string origin_text(const std::string &label, const Series &series,
                        const Series *before) {
  std::string text = wrapped(label + origin_line(series));
  if (!series.context)
    return text;
  const SeriesContext &context = *series.context;
  text += wrapped("  " + program_line(context));
  const std::string machine = machine_line(context.machine);
  const bool same_machine = before != nullptr && before->context &&
                            machine_line(before->context->machine) == machine;
  return text +
         wrapped("  " + (same_machine ? "on the same machine" : machine) +
                 pinning_text(context));
}

} // namespace complex32dynamic_stats
