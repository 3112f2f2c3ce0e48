// libFuzzer target: any bytes given to the series file parser come back as
// a series or as an InputError; a series it accepts, written again, reads
// back the same.

#include "errors/input_error.hpp"
#include "read/series.hpp"
#include "read/series_writer.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  using namespace complex32dynamic_stats;
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  Series series;
  try {
    series = parse_series_file(text, "fuzz");
  } catch (const InputError &) {
    return 0;
  }
  const Series again = parse_series_file(series_file_text(series), "fuzz");
  if (again.runs.size() != series.runs.size())
    std::abort();
  for (std::size_t run = 0; run < series.runs.size(); ++run)
    for (std::size_t test = 0; test < 3; ++test)
      if (again.runs[run][test].rate != series.runs[run][test].rate ||
          again.runs[run][test].seconds != series.runs[run][test].seconds)
        std::abort();
  if (again.context->machine.cpu != series.context->machine.cpu ||
      again.context->pinned_cpu != series.context->pinned_cpu)
    std::abort();
  return 0;
}
