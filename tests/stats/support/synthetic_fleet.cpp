// Writes the series files of a made-up fleet into a folder, as the playbook
// would gather them: racks of identical servers under a few processor
// models, each rack a group of peers, and a few servers slower than their
// twins. The names are of every kind a fleet may have, long, right to left
// and with markup in them, so that the page that ranks them shows each one
// as it is; their list is written, as a JSON array, to NAMES.
// Usage: stats_synthetic_fleet FOLDER COUNT NAMES

#include "series_builder.hpp"

#include "model/series.hpp"
#include "read/series_writer.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

namespace {

using complex32dynamic_stats::RunFigures;
using complex32dynamic_stats::Series;

struct Model {
  const char *cpu;
  unsigned logical_processors;
  // Seconds a run of each test takes on it.
  double seconds;
};

constexpr Model models[] = {
    {"Intel(R) Xeon(R) Gold 6248 CPU @ 2.50GHz", 40, 0.00100},
    {"AMD EPYC 7763 64-Core Processor", 128, 0.00085},
    {"Intel(R) Xeon(R) CPU E5-2680 v4 @ 2.40GHz", 28, 0.00130},
    {"Ampere Altra Q80-30", 80, 0.00115},
};

// The same noise on every machine that writes the fleet.
struct Noise {
  std::uint64_t state;
  double next() {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  }
};

std::string name_of(std::size_t k) {
  char name[32];
  std::snprintf(name, sizeof name, "rack%02zu-node%03zu", k / 40 + 1,
                k % 40 + 1);
  switch (k) {
  case 3:
    return "build-server-of-the-continuous-integration-team.example.org";
  case 5:
    return "\xd8\xae\xd8\xa7\xd8\xaf\xd9\x85-5"; // Arabic for server, then -5
  case 7:
    return "<b>node&7</b>";
  default:
    return name;
  }
}

void write_fleet(const std::string &folder, std::size_t count,
                 const std::string &names_path) {
  Noise noise{42};
  nlohmann::json names = nlohmann::json::array();
  for (std::size_t k = 0; k < count; ++k) {
    // Whole racks of forty share a model, so that each is a group of peers.
    const Model &model = models[(k / 40) % std::size(models)];
    // One machine in a hundred is a tenth slower than its twins.
    const double slowdown = k % 100 == 42 ? 1.10 : 1.0;
    std::vector<RunFigures> runs;
    for (int run = 0; run < 10; ++run)
      runs.push_back(test_support::run_taking(
          model.seconds * slowdown * (1 + 0.01 * (noise.next() - 0.5))));
    Series series = test_support::recorded_series(std::move(runs));
    series.context->machine.cpu = model.cpu;
    series.context->machine.logical_processors = model.logical_processors;
    series.context->machine.name = name_of(k);
    names.push_back(name_of(k));
    series.context->machine.host_name = "host" + std::to_string(k);
    char path[64];
    std::snprintf(path, sizeof path, "/%04zu.json", k);
    std::ofstream(folder + path, std::ios::binary)
        << complex32dynamic_stats::series_file_text(series);
  }
  std::ofstream(names_path, std::ios::binary) << names.dump();
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: stats_synthetic_fleet FOLDER COUNT NAMES\n");
    return 2;
  }
  try {
    write_fleet(argv[1], std::stoul(argv[2]), argv[3]);
  } catch (const std::exception &error) {
    std::fprintf(stderr, "stats_synthetic_fleet: %s\n", error.what());
    return 1;
  }
  return 0;
}
