// libFuzzer target: any bytes given to the result file parser come back as
// figures it can use, or as an InputError; nothing else.

#include "errors/input_error.hpp"
#include "read/result_file.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  using namespace complex32dynamic_stats;
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  try {
    const RunFigures figures = parse_result_file(text, "fuzz");
    for (const TestFigures &test : figures)
      if (!std::isfinite(test.seconds) || !(test.seconds > 0) ||
          !std::isfinite(test.rate) || !(test.rate > 0))
        std::abort();
  } catch (const InputError &) {
  }
  return 0;
}
