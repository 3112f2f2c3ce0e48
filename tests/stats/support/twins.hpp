#pragma once

// Fleets of twins, machines of one model, made up run by run for the tests of
// the peers' rule, and the machines the rule names in them.

#include "analyse/peers.hpp"
#include "model/series.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

using complex32dynamic_stats::PeerReport;
using complex32dynamic_stats::Series;

// A machine of the given model whose runs scatter by up to 4 % above its
// speed times the rates, each test slowed by its factor.
Series machine(const std::string &cpu, std::uint64_t seed, double speed = 1,
               std::size_t runs = 30, std::array<double, 3> factors = {1, 1, 1},
               unsigned processors = 40);

// A machine whose every run takes the same time: its medians are exact and
// its own uncertainty is 0, so that the rule's numbers can be worked out by
// hand.
Series steady_machine(const std::string &cpu, double speed,
                      std::size_t runs = 9);

// Twins whose own speeds differ by up to spread, evenly.
std::vector<Series> twins(std::size_t count, double spread = 0.01,
                          std::uint64_t first_seed = 1);

// The rule's report of the fleet, at the smallest slowdown given.
PeerReport peers_of(const std::vector<Series> &fleet,
                    double smallest_slowdown =
                        complex32dynamic_stats::default_smallest_slowdown);

// The machines the report names slower than their peers.
std::vector<std::size_t> named(const PeerReport &report);

} // namespace test_support
