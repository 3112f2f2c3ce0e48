// The benchmark run: the banner, three timed sections, the closing lines and
// the wait for Enter, reported on the console and in the result file.

#include "clock.hpp"
#include "output.hpp"
#include "standard_streams.hpp"
#include "workloads.hpp"

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <span>
#include <string>
#include <string_view>

namespace complex32dynamic {

namespace {

constexpr const char *result_file_name = "results_complex_dynamic_32.txt";
constexpr std::string_view banner = "Korvendal Benchmark Standard Complex "
                                    "Dynamic for x86_32bit system 2006.08.08";

struct Section {
  std::string_view title;
  void (*workload)();
};

constexpr std::array<Section, 3> sections = {{
    {"1. Numeric Simulation. <Integer>", integer_simulation},
    {"2. Numeric Simulation. <Float>", float_simulation},
    {"3. DNA Simulation. <Logic>", dna_simulation},
}};

using LineViews = std::span<const std::string_view>;

void write_lines(Output &output, LineViews lines) {
  for (std::string_view line : lines)
    write_line(output, line);
}

// Lines that both outputs carry go to the console first, then to the file.
void write_lines_to_both(Output &console, Output &file, LineViews lines) {
  write_lines(console, lines);
  write_lines(file, lines);
}

void write_opening(Output &console, Output &file) {
  const std::string_view console_head[] = {
      "", banner, "Copyright (C) 2006 Korvendal. All rights reserved.",
      "For Professional Edition and Support: support@korvendal.example", ""};
  const std::string_view file_head[] = {banner, "", ""};
  const std::string_view console_tail[] = {
      "",
      "There are three Intensive tests throughout major components.",
      sections[0].title,
      sections[1].title,
      sections[2].title,
      "",
      "Started . . .",
      ""};
  write_lines(console, console_head);
  write_lines(file, file_head);
  write_lines(console, console_tail);
}

void write_section_heading(Output &console, Output &file, std::size_t k) {
  const std::string_view heading[] = {"", sections[k].title, ""};
  // The first section follows the opening, which ends with an empty line.
  write_lines_to_both(console, file,
                      LineViews(heading).subspan(k == 0 ? 1 : 0));
}

void write_closing(Output &console) {
  const std::string results = std::string("Results: ") + result_file_name;
  const std::string_view closing[] = {
      "", results, "References: tolvane_complex_dynamic_32_readme.htm",
      "", "",      "Please Press Enter to Exit."};
  write_lines(console, closing);
}

std::string format_number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

void write_result_block(Output &console, Output &file, double seconds) {
  const double rate = static_cast<double>(element_count) / seconds / 1e6;
  const std::string spends = "It spends: " + format_number(seconds) + " Secs";
  const std::string is =
      "It is:     " + format_number(rate) + " M Executions/Secs";
  const std::string_view block[] = {spends, is};
  write_lines_to_both(console, file, block);
}

// The interval holds the workload call and nothing else: its allocation,
// its loop and its release.
double time_workload(void (*workload)()) {
  const double start = read_clock();
  workload();
  const double end = read_clock();
  return end - start;
}

// Any allocation of the run: a workload's buffer, a line of the report, the
// streams' own buffers.
[[noreturn]] void report_out_of_memory() {
  std::fputs("complex32dynamic: out of memory\n", stderr);
  std::exit(EXIT_FAILURE);
}

} // namespace

} // namespace complex32dynamic

int main() {
  using namespace complex32dynamic;
  // Before anything is opened: the result file must not take the number of
  // a closed standard stream and receive the console's lines.
  open_standard_streams();
#ifdef SIGPIPE
  // A console that went away shows up as a failed write, which is ignored.
  std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
  // A file-size limit, likewise, shows up as a write that fails with EFBIG:
  // the result file is reported lost, and the run goes on.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  std::set_new_handler(report_out_of_memory);

  start_clock();
  Output console = console_output();
  Output file = create_file_output(result_file_name);
  std::srand(static_cast<unsigned>(std::time(nullptr)));

  write_opening(console, file);
  for (std::size_t k = 0; k < sections.size(); ++k) {
    write_section_heading(console, file, k);
    const double seconds = time_workload(sections[k].workload);
    write_result_block(console, file, seconds);
  }
  write_closing(console);
  // The first report of a lost file scrolled away with the transcript.
  repeat_loss_message(file);

  std::getchar();
  close_output(file);
  std::exit(EXIT_SUCCESS);
}
