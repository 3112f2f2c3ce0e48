// drain-plan: read a cluster's list of nodes and its results folder, keep
// the series the cluster vouches for, and write which nodes to drain and
// why, in the format asked for.

#include "analyse/dates.hpp"
#include "analyse/drain_plan.hpp"
#include "analyse/parallel.hpp"
#include "analyse/vouching.hpp"
#include "command/messages.hpp"
#include "command/verbs.hpp"
#include "errors/input_error.hpp"
#include "read/cluster_results.hpp"
#include "read/node_list.hpp"
#include "read/sha256.hpp"
#include "report/build/drain_plan.hpp"
#include "report/build/drain_plan_words.hpp"
#include "report/render/formats.hpp"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <unordered_set>
#include <utility>

namespace complex32dynamic_stats {

namespace {

// The files left out named on standard error, as rank names those it
// cannot read, but no more than a screenful: a node could write thousands,
// and the plan names every one.
constexpr std::size_t most_left_out_lines = 20;

void name_left_out(const DrainPlan &plan, const Vouching &rules) {
  const std::size_t named = std::min(plan.left_out.size(), most_left_out_lines);
  for (std::size_t k = 0; k < named; ++k)
    print_error("left out " +
                written(left_out_text(plan.left_out[k], rules), text_name));
  if (plan.left_out.size() > named)
    print_error("left out " + std::to_string(plan.left_out.size() - named) +
                " more files; the plan names each");
}

Vouching vouching_rules(const Options &options) {
  Vouching rules;
  rules.now = static_cast<std::int64_t>(std::time(nullptr));
  rules.since = *utc_seconds(options.since);
  if (rules.since > rules.now + clock_allowance_seconds)
    throw InputError("--since", options.since + " lies after now (" +
                                    utc_date_text(rules.now) + ")");
  if (!options.program.empty()) {
    rules.program_sha256 = sha256_hex_of_file(options.program);
    if (rules.program_sha256.empty())
      throw InputError(options.program, "cannot be read");
  }
  return rules;
}

void check_results_folder(const std::string &results) {
  std::error_code error;
  const std::filesystem::file_status status =
      std::filesystem::status(results, error);
  if (!std::filesystem::exists(status))
    throw InputError(results, "no such folder");
  if (!std::filesystem::is_directory(status))
    throw InputError(results,
                     "not a folder: drain-plan reads a folder of series");
}

} // namespace

int drain_plan_verb(const Options &options) {
  // The list first: a wrong one is refused before the results are read.
  const std::vector<ListedNode> listed =
      read_node_list(options.nodes, options.nodes);
  const Vouching rules = vouching_rules(options);
  check_results_folder(options.results);
  std::unordered_set<std::string> names;
  for (const ListedNode &node : listed)
    names.insert(node.name);
  VouchedResults vouched =
      vouch(read_cluster_results(options.results, names), rules);
  const DrainSettings settings{
      options.most_share, options.slower_by / 100.0,
      options.jobs.value_or(std::min(processors_available(), most_jobs))};
  const DrainPlan plan = plan_drains(listed, std::move(vouched), settings);
  name_left_out(plan, rules);
  const Document document = drain_plan_document(plan, options.results, rules);
  if (!write_report(report_formats[options.format].render(document))) {
    print_error("cannot write the report to standard output");
    return write_failed;
  }
  return finds_slower(plan) ? slower_than_peers : success;
}

} // namespace complex32dynamic_stats
