/*
 * Builds a small cluster's results in memory with fixed arithmetic, writes them to a folder, and
 * has the library's own reading, vouching and planning code work on that folder. The constructor
 * only creates the folder and fills the public fields, so a test can alter them before writing the
 * series and asking for the plan. The plan sees a change to a series only once it is written,
 * while changed nodes, rules or settings count at the next call.
 */
#include "analyse/drain_plan_fleet.hpp"

#include "read/cluster_results.hpp"
#include "read/series_writer.hpp"
#include "support/series_builder.hpp"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <unordered_set>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace test_support {

using namespace complex32dynamic_stats;
namespace fs = std::filesystem;

Series node_series(const std::string &node, double speed, std::size_t runs) {
  constexpr std::array<double, 3> rates = {9, 28, 69};
  std::vector<RunFigures> figures;
  for (std::size_t k = 0; k < runs; ++k) {
    // Since 37 and 11 share no factor, eleven runs in a row take each remainder 0 to 10 once: k =
    // 0, 1, 2, 3 give 0, 4, 8, 1, so factors 1, 1.004, 1.008, 1.001. Every call repeats the same
    // scatter.
    const double scatter = 1 + 0.001 * static_cast<double>(k * 37 % 11);
    RunFigures run;
    for (std::size_t test = 0; test < rates.size(); ++test) {
      const double rate = rates[test] * speed * scatter;
      // The two figures must agree: the first is inversely proportional to the rate, so doubling
      // speed halves it.
      run[test] = {32768 / rate / 1e6, rate};
    }
    figures.push_back(run);
  }
  Series series = recorded_series(figures);
  SeriesContext &context = *series.context;
  context.machine.name = node;
  context.machine.host_name = node;
  context.machine.cpu = "Xeon";
  context.machine.logical_processors = 8;
  context.date = series_date;
  return series;
}

Series two_cluster_series(const std::string &node, std::size_t runs) {
  Series series = node_series(node, 1, runs);
  const Series fast = node_series(node, 2, runs);
  // Even runs turn fast and odd ones stay slow, 15 of each in 30. Both series need the same length
  // for the shared index.
  for (std::size_t k = 0; k < series.runs.size(); k += 2)
    series.runs[k] = fast.runs[k];
  return series;
}

Series unstable_series(const std::string &node) {
  return two_cluster_series(node, 30);
}

Series interrupted_series(const std::string &node) {
  Series series = node_series(node);
  series.context->interrupted = true;
  series.context->runs_requested = 40;
  return series;
}

Fleet::Fleet(fs::path where) : folder(std::move(where)) {
  fs::create_directories(folder);
  for (int k = 1; k <= 16; ++k) {
    const std::string node = (k < 10 ? "n0" : "n") + std::to_string(k);
    listed.push_back({node, "idle"});
    if (k <= 8)
      series.emplace(node, node_series(node, k == 5 ? 0.8 : 1));
  }
  rules.since = job_start;
  rules.now = plan_time;
}

void Fleet::write(const std::string &file, const std::string &text) const {
  // The temporary stream closes as the statement ends, so the file is complete before a plan reads
  // it.
  std::ofstream(folder / file, std::ios::binary) << text;
}

void Fleet::write(const std::string &file, const Series &one) const {
  write(file, series_file_text(one));
}

void Fleet::write_series() const {
  for (const auto &[node, one] : series)
    write(node + ".json", one);
}

void Fleet::touch(const std::string &file, std::int64_t seconds) const {
#ifdef _WIN32
  (void)file;
  (void)seconds;
#else
  const struct timespec times[2] = {{static_cast<time_t>(seconds), 0},
                                    {static_cast<time_t>(seconds), 0}};
  // Call this after writing the file, which would renew its time. A failed assertion leaves only
  // this function; the caller goes on.
  ASSERT_EQ(
      utimensat(AT_FDCWD, (folder / file).c_str(), times, AT_SYMLINK_NOFOLLOW),
      0);
#endif
}

DrainPlan Fleet::plan() const {
  std::unordered_set<std::string> names;
  for (const ListedNode &node : listed)
    names.insert(node.name);
  return plan_drains(listed,
                     vouch(read_cluster_results(folder.string(), names), rules),
                     settings);
}

// The reference points into the plan, which must outlive it. The fallback needs at least one node.
const NodePlan &node_in(const DrainPlan &plan, const std::string &node) {
  for (const NodePlan &one : plan.nodes)
    if (one.node == node)
      return one;
  ADD_FAILURE() << "the plan does not list " << node;
  return plan.nodes.front();
}

Distrust left_out_why(const DrainPlan &plan, const std::string &file) {
  for (const LeftOut &left_out : plan.left_out)
    if (fs::path(left_out.path).filename() == file)
      return left_out.why;
  ADD_FAILURE() << file << " is not left out";
  return Distrust::not_a_node;
}

} // namespace test_support
