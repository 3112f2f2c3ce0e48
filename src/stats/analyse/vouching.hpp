#pragma once

// Which series of a cluster's results folder the cluster vouches for:
// every node writes that folder, so a node that is broken or hostile could
// otherwise frame an honest node (a forged series in its name), shield a
// sick one (a forged peer), or dilute the level every comparison shares (a
// crowd of series under other names). Only a node's own, fresh series takes
// part in a plan; everything else is named with why.

#include "model/series.hpp"
#include "read/cluster_results.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

// How far past the tool's clock a series may be dated: the nodes' clocks
// and the tool's stray a little apart.
inline constexpr std::int64_t clock_allowance_seconds = std::int64_t{5} * 60;

struct Vouching {
  // The job's start, and now, in seconds since 1970-01-01T00:00:00Z.
  std::int64_t since = 0;
  std::int64_t now = 0;
  // The program file the job ran, its SHA-256; empty where it is not
  // checked.
  std::string program_sha256;
};

struct VouchedSeries {
  std::string node;
  std::string path;
  // As recorded, in seconds.
  std::int64_t date = 0;
  Series series;
};

struct LeftOut {
  std::string path;
  // The listed node its name is of, or empty.
  std::string node;
  Distrust why = Distrust::not_a_node;
  std::string detail;
};

struct VouchedResults {
  // In the order of their files' names.
  std::vector<VouchedSeries> series;
  std::vector<LeftOut> left_out;
};

// The entries read that the cluster vouches for: those reading found to be
// the user's own series file NODE.json of a listed node, modified at or
// after since, whose series records the machine name NODE (run --name, as
// the job runs it) and a date from since to now plus the allowance, and,
// where a program is given, its SHA-256. Each other entry is left out with
// the first of these it fails, in this order.
VouchedResults vouch(std::vector<ResultsEntry> entries, const Vouching &rules);

} // namespace complex32dynamic_stats
