#pragma once

// What a hostile neighbour plants in a shared folder, and what an unlucky
// user's system does to a run, against the tool run by root: the fixture
// and the row of an attack, which every table of attacks shares. Each table
// is in the folder of what it attacks, hostile_test.cpp runs them all.

#include "support/stats_tool.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#ifndef _WIN32

namespace complex32dynamic_stats::hostile {

namespace fs = std::filesystem;

using test_support::Child;
using test_support::ChildResult;
using test_support::ChildSpec;
using test_support::FakeMode;
using test_support::launcher;
using test_support::occurrences;
using test_support::program_path;
using test_support::read_file;
using test_support::run_child;
using test_support::Setting;
using test_support::unprivileged_user_id;

inline constexpr const char *victim_text = "root's own\n";

class Hostile : public test_support::StatsTool {
protected:
  void SetUp() override {
    StatsTool::SetUp();
    fs::create_directory(root_ / "tmp");
    settings_.push_back(
        std::make_unique<Setting>("TMPDIR", (root_ / "tmp").string()));
    settings_.push_back(std::make_unique<Setting>(
        "COMPLEX32DYNAMIC_STATS_FAKE_LOG", starts_log().string()));
    settings_.push_back(std::make_unique<Setting>(
        "COMPLEX32DYNAMIC_STATS_FAKE_GROUP_LOG", groups_log().string()));
    settings_.push_back(std::make_unique<Setting>(
        "COMPLEX32DYNAMIC_STATS_FAKE_CHILD_LOG", children_log().string()));
    fs::create_directory(shared());
    fs::permissions(shared(), fs::perms::all | fs::perms::sticky_bit);
    std::ofstream(victim()) << victim_text;
    fs::permissions(victim(), fs::perms::owner_read | fs::perms::owner_write);
    write_result_folder("base", 6, 0.001, 0.00001);
  }

  std::vector<std::unique_ptr<Setting>> settings_;

public:
  // Empties what one attack leaves for the next.
  void reset() const {
    fs::remove_all(shared());
    fs::create_directory(shared());
    fs::permissions(shared(), fs::perms::all | fs::perms::sticky_bit);
    fs::remove(root_ / "out.json");
    fs::remove_all(elsewhere());
    fs::create_directory(elsewhere());
    fs::remove(root_ / "plain");
    fs::remove(starts_log());
    fs::remove(groups_log());
    fs::remove(children_log());
  }
  fs::path root() const { return root_; }
  fs::path shared() const { return root_ / "shared"; }
  fs::path starts_log() const { return root_ / "starts.log"; }
  // The process groups of the runs, each of which left a child behind.
  fs::path groups_log() const { return root_ / "groups.log"; }
  // The processes the runs' children started, and which of them saw its
  // parent end before it (see fake_benchmark.cpp).
  fs::path children_log() const { return root_ / "children.log"; }
  std::size_t starts() const {
    const std::string text = read_file(starts_log());
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  }
  ChildSpec spec(const std::vector<std::string> &arguments) const {
    return stats_spec(arguments);
  }
  // The same for the tests' build of the tool, in which the test chooses
  // the temporary names.
  ChildSpec controlled_spec(const std::vector<std::string> &arguments) const {
    ChildSpec spec = stats_spec(arguments);
    spec.command[launcher.size()] =
        program_path("complex32dynamic-stats_controlled").string();
    return spec;
  }
  // A folder that a link planted in the shared folder leads to.
  fs::path elsewhere() const { return root_ / "elsewhere"; }
  // A file of root's that no other user may read or write.
  fs::path victim() const { return root_ / "victim"; }
  std::string fake() const { return runnable_program("stats_fake_benchmark"); }
};

struct Attack {
  std::string name;
  // Plants what the attack needs; gives the tool's arguments.
  std::function<std::vector<std::string>(const Hostile &)> plant;
  int exit_code = 0;
  // The tool's one line on standard error, after its name; empty if none.
  std::string message = {};
  // What must hold of the files once the tool has ended.
  std::function<void(const Hostile &)> check = {};
  // Other users' files can be planted by root only.
  bool needs_root = false;
  // How the stand-in benchmark behaves.
  std::string mode = "good";
  // Runs the tool, if not to its end with nothing on its input.
  std::function<ChildResult(const Hostile &, const std::vector<std::string> &)>
      act = {};
  // What must hold of what the tool wrote on standard output.
  std::function<void(const std::string &)> check_output = {};
};

// The attack's name in place of its bytes in gtest's messages.
void PrintTo(const Attack &attack, std::ostream *stream);

// Gives the file, or the link itself, to the unprivileged user: only root
// may.
void give_to_other_user(const fs::path &path);

// The file is the tool's own, new, and no other user may write it; a
// series of the two runs of run_arguments; a picture.
void expect_written_by_the_tool(const fs::path &file);
void expect_series(const fs::path &file);
void expect_picture(const fs::path &file);

// Writes a series file of six runs from a host that calls itself by the
// name given, as a machine of a fleet that someone else controls may.
void write_series_of_host(const Hostile &test, const std::string &file,
                          const std::string &host_name);
// The arguments that rank that host's series, with the options given,
// against the folder base.
std::vector<std::string> rank_of_host(const Hostile &test,
                                      const std::string &host_name,
                                      std::vector<std::string> options = {});

// A whole series file of the runs given, written compactly, with the text
// given just after its opening brace.
std::string compact_series(std::size_t runs, const std::string &first = "");

// The arguments of a run of two runs of the stand-in benchmark into OUTPUT,
// and of show's picture of base.
std::vector<std::string> run_arguments(const Hostile &test,
                                       const std::string &output);
std::vector<std::string> picture_arguments(const std::string &picture);

// Whether a run's child that leaves its session can come back to the tool:
// only where the tool may be its runs' subreaper. qemu-user refuses the
// call, for the tool as for this test.
bool can_be_subreaper();

// The tables: what another user plants where a file is written whole and
// elsewhere in a shared folder (files/), what
// befalls a run (run/), inputs that would break the reading of series
// (read/), those at or past the tool's limits, which take seconds each to
// make and refuse and form a suite of their own that the builds repeating
// another's platform leave out by its name (read/), and names that would
// forge a report (report/).
std::vector<Attack> written_file_attacks();
std::vector<Attack> shared_folder_attacks();
std::vector<Attack> run_attacks();
std::vector<Attack> input_attacks();
std::vector<Attack> large_input_attacks();
std::vector<Attack> name_attacks();

} // namespace complex32dynamic_stats::hostile

#endif
