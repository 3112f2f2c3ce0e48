#pragma once

// The made-up fleets of the peers' simulation: groups of twins, the shapes
// of fleet they come in, which machines are slow and which one lies, and
// the series that the statistics tool reads from them.

#include "peers_noise.hpp"

#include "model/series.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace peers_bench {

// Machines of one processor model: their true speeds scatter around the
// model's centre.
struct GroupModel {
  std::string cpu;
  unsigned logical_processors = 0;
  std::size_t machines = 0;
  // The logarithm of the model's speed against the machine the noise comes
  // from.
  double centre = 0;
};

struct Layout {
  std::string name;
  std::vector<GroupModel> groups;
};

std::size_t machine_count(const Layout &layout);

// Single groups of 3, 5, 12, 40, 200 and 1,000 twins; a lab of 50 machines
// of ten models in groups of 3 to 5; 1,000 and 10,000 machines in groups
// of 10.
std::vector<Layout> all_layouts();

// Which machines are slow: none; one, or two, of the first group; a tenth
// of the fleet, one a group in turn; a third of every group.
enum class Slow { none, one, two, tenth, third };

struct Configuration {
  std::size_t layout = 0;
  std::size_t runs = 30;
  // The standard deviation of healthy twins' log speeds around their
  // model's centre.
  double spread = 0.01;
  Slow slow = Slow::none;
  // How much slower a slow machine runs, as a fraction.
  double slowdown = 0;
  // A machine that claims the first group's processor, with liar_runs runs,
  // at this speed over the group's centre; 0 for none.
  double liar = 0;
};

inline constexpr std::size_t liar_runs = 10000;

// For each machine of the layout, in group order, whether it is slow.
std::vector<bool> slow_machines(const Layout &layout, Slow slow);

// Whether the slow machines of that kind differ from those of a smaller
// kind and leave the healthy machines a majority of their group: a tenth of
// five machines is one.
bool fits(const Layout &layout, Slow slow);

// What the machines of a fleet truly are; the liar, if any, comes last.
struct MachineTruth {
  std::size_t group = 0;
  // The logarithm of its true speed.
  double speed = 0;
  // An index into the family of noise profiles.
  std::size_t profile = 0;
  bool slow = false;
  bool liar = false;
};

std::vector<MachineTruth> draw_machines(const Layout &layout,
                                        const Configuration &configuration,
                                        std::size_t profiles, Random &random);

// The series the tool would read from those machines: each machine's runs
// drawn from its profile; the liar's from a plain normal spread of 1 %,
// cheap for its many runs.
std::vector<complex32dynamic_stats::Series>
fleet_series(const Layout &layout, const Configuration &configuration,
             const std::vector<MachineTruth> &machines,
             const std::vector<NoiseProfile> &family, Random &random);

// The configuration in words, one field a column, and the text its fleets'
// draws are seeded from.
std::string slow_text(const Configuration &configuration);
std::string liar_text(const Configuration &configuration);
std::string seed_text(const Layout &layout, const Configuration &configuration);

} // namespace peers_bench
