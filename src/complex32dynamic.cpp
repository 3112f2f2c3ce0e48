// The benchmark run: the banner, three timed sections, the closing lines and
// the wait for Enter, reported on the console and in the result file.

#include "clock.hpp"
#include "output.hpp"
#include "result_format.hpp"
#include "standard_streams.hpp"
#include "workloads.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <span>
#include <string>
#include <string_view>

namespace complex32dynamic {

namespace {

// The sections' workloads, in the order of section_titles.
constexpr std::array<void (*)(), 3> workloads = {
    integer_simulation, float_simulation, dna_simulation};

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
  const std::string_view console_tail[] = {
      "",
      "There are three Intensive tests throughout major components.",
      section_titles[0],
      section_titles[1],
      section_titles[2],
      "",
      "Started . . .",
      ""};
  write_lines(console, console_head);
  write_lines(file, file_opening);
  write_lines(console, console_tail);
}

void write_section_heading(Output &console, Output &file, std::size_t k) {
  write_lines_to_both(console, file, section_heading(k));
}

void write_closing(Output &console) {
  const std::string results = std::string("Results: ") + result_file_name;
  const std::string_view closing[] = {
      "", results, "References: tolvane_complex_dynamic_32_readme.htm",
      "", "",      "Please Press Enter to Exit."};
  write_lines(console, closing);
}

void write_result_block(Output &console, Output &file, double seconds) {
  const std::string spends =
      figure_line(seconds_line, six_significant_digits(seconds));
  const std::string is = figure_line(
      rate_line, six_significant_digits(rate_from_seconds(seconds)));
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
  ignore_write_signals();
  std::set_new_handler(report_out_of_memory);

  start_clock();
  Output console = console_output();
  Output file = create_file_output(result_file_name);
  std::srand(static_cast<unsigned>(std::time(nullptr)));

  write_opening(console, file);
  for (std::size_t k = 0; k < workloads.size(); ++k) {
    write_section_heading(console, file, k);
    const double seconds = time_workload(workloads[k]);
    write_result_block(console, file, seconds);
  }
  write_closing(console);
  // The first report of a lost file scrolled away with the transcript.
  repeat_loss_message(file);

  std::getchar();
  close_output(file);
  std::exit(EXIT_SUCCESS);
}
