#pragma once

// The program end to end, as a user runs it: the fixture that starts it as a
// child process in a fresh folder, the builds of it that differ in one part,
// and what the tests of its console, its input and its result file share.

#include "support/report.hpp"
#include "support/subprocess.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace benchmark_run {

namespace fs = std::filesystem;

using namespace test_support;

// What runs a program of this build: nothing, or the emulator that runs the
// tests when the build is for another machine.
extern std::vector<std::string> launcher;

// The benchmark, and builds of it that differ in one part only.
inline constexpr const char *benchmark = "complex32dynamic";
inline constexpr const char *with_scripted_clock =
    "complex32dynamic_scripted_clock";
inline constexpr const char *with_stalled_clock =
    "complex32dynamic_stalled_clock";
inline constexpr const char *with_refused_allocation =
    "complex32dynamic_refused_allocation";

// Both figures read as printf's "%.6g" writes them, and the rate is the
// element count over the seconds, in millions per second.
void expect_consistent(const Figures &figures);

class Run : public testing::Test {
protected:
  void SetUp() override {
    root_ = create_scratch_directory();
    fs::create_directories(work());
  }

  void TearDown() override {
    fs::permissions(work(), fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root_);
  }

  fs::path work() const { return root_ / "work"; }

  // Empties the working folder between the runs of one test.
  void reset_work() const {
    fs::permissions(work(), fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(work());
    fs::create_directories(work());
  }

  ChildSpec spec(const char *program,
                 const std::vector<std::string> &arguments = {}) const {
    ChildSpec spec{launcher, work(), root_};
    spec.command.push_back(program_path(program).string());
    spec.command.insert(spec.command.end(), arguments.begin(), arguments.end());
    return spec;
  }

  // A run by an unprivileged user when the test runs as root. That user may
  // not reach the build folder (a checkout under /root), so it runs a copy
  // of the program in the test's own folder.
  ChildSpec unprivileged_child(const char *program) const {
    ChildSpec child = spec(program);
    const fs::path copy = root_ / program_path(program).filename();
    fs::copy_file(program_path(program), copy,
                  fs::copy_options::overwrite_existing);
    fs::permissions(root_,
                    fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
    child.command[launcher.size()] = copy.string();
    child.unprivileged = true;
    return child;
  }

  Lines result_file() const {
    return split_lines(read_file(work() / result_file_name));
  }

  fs::path root_;
};

// Whether the test runs as root, who alone may give files away.
bool runs_as_root();

// Runs the check on each case of the table, each under its name. Cases that
// need root are left out when the test does not run as root, and the test
// then skips, naming them and the reason.
template <class Case, class Check>
void check_cases_root_allows(std::span<const Case> cases, const char *reason,
                             Check check) {
  std::string left_out;
  for (const Case &c : cases) {
    if (c.needs_root && !runs_as_root()) {
      left_out += std::string("\n  ") + c.name;
      continue;
    }
    SCOPED_TRACE(c.name);
    check(c);
  }
  if (!left_out.empty())
    GTEST_SKIP() << "not root: " << reason << " for" << left_out;
}

#ifdef _WIN32
inline constexpr const char *folder_as_file_error = "Permission denied";
#else
inline constexpr const char *folder_as_file_error = "Is a directory";
#endif

#ifndef _WIN32
// Where every user may create files but remove only their own, as in /tmp.
void make_shared_folder(const fs::path &folder);

// Only root may give a file away.
void give_to_other_user(const fs::path &path);

// A file that a planted name points at, and what it holds until something
// writes it.
inline fs::path kept_file(const fs::path &work) { return work / "kept"; }
inline constexpr const char *kept_text = "kept\n";
#endif

} // namespace benchmark_run
