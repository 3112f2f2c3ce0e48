#pragma once

// Many machines ranked test by test: each machine's median with its
// interval, and its ratio to one baseline machine by the rule of compare.

#include "analyse/analysis.hpp"
#include "analyse/machine_names.hpp"
#include "analyse/overall.hpp"
#include "analyse/peers.hpp"
#include "model/series.hpp"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

struct RankedMachine {
  // Unique among the machines of the ranking.
  std::string name;
  SeriesReport report;
  // Against the baseline, as compare states NEW against BASE; the
  // baseline's own entries are left as they are.
  PerTest<TestComparison> against_baseline;
  OverallComparison overall;
};

// The machines that ran one program file.
struct ProgramMachines {
  std::string sha256;
  // Indices into the ranking's machines.
  std::vector<std::size_t> machines;
};

// What keeps the ranking from comparing processors alone.
struct RankNotes {
  // The machines read from folders of result files, which do not say which
  // program or machine ran them.
  std::vector<std::size_t> unknown_origin;
  // Each program file by the machines that ran it, in the order first met;
  // empty unless there are two or more.
  std::vector<ProgramMachines> programs;
  // The machines whose series began further than far_apart_seconds from the
  // middle of the series' dates, which middle_date gives as recorded.
  std::vector<std::size_t> far_apart;
  std::string middle_date;
  // What the inputs held that could not be ranked, each with why, as the
  // caller that read them says.
  std::vector<std::string> left_out;
  std::vector<ContestedName> contested;
  // The machines the caller was told to expect (rank --expect), how many,
  // and those of them that no series names, in the order given.
  std::size_t expected = 0;
  std::vector<std::string> missing;
};

struct RankReport {
  // In the order of the inputs.
  std::vector<RankedMachine> machines;
  std::size_t baseline = 0;
  // The machines' indices by overall ratio, fastest first.
  std::vector<std::size_t> overall_order;
  // Per test, the machines' indices by median, fastest first.
  PerTest<std::vector<std::size_t>> order;
  PeerReport peers;
  RankNotes notes;
};

// The expected machines from which no series arrived, in the order given:
// a machine's series is one read from a file NAME.json or a folder NAME (as
// a fleet's play and job keep each one's), whatever name the series records,
// so that a series cannot stand in for a machine that sent nothing by
// recording its name. Names are matched as the reports show them.
std::vector<std::string>
missing_machines(const std::vector<std::string> &expected,
                 const std::vector<Series> &series);

// Told how far a ranking is: the stage, and how many of its machines are
// done of how many; called from any of the ranking's threads, one at a
// time.
using RankProgress =
    std::function<void(const char *stage, std::size_t done, std::size_t total)>;

// Ranks the series, which must outlive the report, against the one at
// baseline, and compares each with its peers; the machines are shared among
// up to jobs threads, and the report is the same whatever their number.
RankReport rank_machines(const std::vector<Series> &series,
                         const std::vector<std::string> &names,
                         std::size_t baseline,
                         double smallest_slowdown = default_smallest_slowdown,
                         unsigned jobs = 1, const RankProgress &progress = {});

} // namespace complex32dynamic_stats
