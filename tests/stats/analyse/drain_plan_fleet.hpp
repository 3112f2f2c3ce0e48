#pragma once

// A cluster's results folder written by a test: a partition's nodes with
// their states, the series of some of them as benchmark.sbatch leaves them
// (NODE.json, run --name NODE, dated after the job's start), and the plan
// drain-plan makes of them at a fixed now.

#include "analyse/drain_plan.hpp"
#include "analyse/vouching.hpp"
#include "model/series.hpp"
#include "read/node_list.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace test_support {

// The job's start, 2026-12-18T03:00:00Z, and the plan's now an hour later.
inline constexpr std::int64_t job_start = 1797562800;
inline constexpr std::int64_t plan_time = job_start + 3600;
// When the nodes' series began, ten minutes into the job.
inline constexpr const char *series_date = "2026-12-18T03:10:00Z";

// A node's series of its machine, as the job runs it: its runs scatter by
// up to 1 % about speed times the same rates on every node, thirty of them
// unless said otherwise.
complex32dynamic_stats::Series
node_series(const std::string &node, double speed = 1, std::size_t runs = 30);

// A series whose runs fall in two clusters, one twice as fast as the
// other: its median's interval spans both, a third of the median either
// side, which 30 runs x (0.33 / 0.05)^2 = 1334 runs would bring within 5 %,
// more than the 1000 a warning advises: unstable. Of 12 runs, 534 would:
// a wide interval, which more runs mend.
complex32dynamic_stats::Series two_cluster_series(const std::string &node,
                                                  std::size_t runs);
complex32dynamic_stats::Series unstable_series(const std::string &node);
// Thirty runs of forty asked for, cut short.
complex32dynamic_stats::Series interrupted_series(const std::string &node);

class Fleet {
public:
  // Sixteen nodes n01 to n16, all idle, of which n01 to n08 have series
  // of one model (Xeon, 8 logical processors), n05's 0.8 times as fast as
  // the others: the one to drain, alone, under the default share of 10 %.
  explicit Fleet(std::filesystem::path where);

  std::filesystem::path folder;
  std::map<std::string, complex32dynamic_stats::Series> series;
  std::vector<complex32dynamic_stats::ListedNode> listed;
  complex32dynamic_stats::Vouching rules;
  complex32dynamic_stats::DrainSettings settings;

  // Each series as its node's file NODE.json.
  void write_series() const;
  // A file of the folder with these contents; a series' file as run
  // writes it.
  void write(const std::string &file, const std::string &text) const;
  void write(const std::string &file,
             const complex32dynamic_stats::Series &one) const;
  // The file's last change set to the seconds given.
  void touch(const std::string &file, std::int64_t seconds) const;

  // The plan of the folder as it is now.
  complex32dynamic_stats::DrainPlan plan() const;
};

// The node's plan; fails the test where the plan does not list it.
const complex32dynamic_stats::NodePlan &
node_in(const complex32dynamic_stats::DrainPlan &plan, const std::string &node);

// Why the file of the folder (by its name) was left out; fails the test
// where it was not.
complex32dynamic_stats::Distrust
left_out_why(const complex32dynamic_stats::DrainPlan &plan,
             const std::string &file);

} // namespace test_support
