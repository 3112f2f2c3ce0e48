// Stands in for the benchmark in the tests of `run`, failing as the variable
// COMPLEX32DYNAMIC_STATS_FAKE says: "exit" (status 3, after a message),
// "garbled" (a result file with a broken figure), "nothing" (no result
// file). Otherwise it writes a result file with known figures.

#include <cstdio>
#include <cstdlib>
#include <string>

int main() {
  const char *setting = std::getenv("COMPLEX32DYNAMIC_STATS_FAKE");
  const std::string mode = setting == nullptr ? "" : setting;
  if (mode == "exit") {
    std::fputs("fake: cannot go on\n", stderr);
    return 3;
  }
  if (mode == "nothing")
    return 0;
  std::FILE *file = std::fopen("results_complex_dynamic_32.txt", "w");
  if (file == nullptr)
    return 4;
  std::fputs("Korvendal Benchmark Standard Complex Dynamic for x86_32bit "
             "system 2006.08.08\n\n\n"
             "1. Numeric Simulation. <Integer>\n\n",
             file);
  std::fputs(mode == "garbled" ? "It spends: 0.0o125 Secs\n"
                               : "It spends: 0.00125 Secs\n",
             file);
  std::fputs("It is:     26.2144 M Executions/Secs\n\n"
             "2. Numeric Simulation. <Float>\n\n"
             "It spends: 2 Secs\nIt is:     0.016384 M Executions/Secs\n\n"
             "3. DNA Simulation. <Logic>\n\n"
             "It spends: 0.001 Secs\nIt is:     32.768 M Executions/Secs\n",
             file);
  return std::fclose(file) == 0 ? 0 : 4;
}
