// What befalls a run: a run that hangs, runs that leave children behind,
// in their group or a session of their own, the terminal closed mid-run, a
// FIFO left as the result file, a terminal's commands in a run's message.
// Nothing of a run is lost or left running.

#include "support/hostile.hpp"

#include "model/series.hpp"
#include "read/inputs.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32

namespace complex32dynamic_stats::hostile {

namespace {

// The processes of the group that still run, the dead that await their
// parent aside.
std::size_t live_members(long group) {
  std::size_t live = 0;
  for (const auto &entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const std::string stat = read_file(entry.path() / "stat");
    const std::size_t end_of_name = stat.rfind(')');
    if (end_of_name == std::string::npos)
      continue;
    char state = 0;
    long parent = 0;
    long member_group = 0;
    std::istringstream fields(stat.substr(end_of_name + 1));
    if (fields >> state >> parent >> member_group && member_group == group &&
        state != 'Z' && state != 'X')
      ++live;
  }
  return live;
}

bool is_live(long pid) {
  const std::string stat =
      read_file(fs::path("/proc") / std::to_string(pid) / "stat");
  const std::size_t end_of_name = stat.rfind(')');
  if (end_of_name == std::string::npos || end_of_name + 2 >= stat.size())
    return false;
  const char state = stat[end_of_name + 2];
  return state != 'Z' && state != 'X';
}

// The processes of the role ("child" or "grandchild") that the runs'
// children noted, and of them those that saw their parent end first.
struct Noted {
  std::vector<long> pids;
  std::size_t outlived_parent = 0;
};
Noted noted(const Hostile &test, const std::string &role) {
  Noted found;
  std::istringstream lines(read_file(test.children_log()));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string noted_role;
    long pid = 0;
    std::string rest;
    if (!(words >> noted_role >> pid) || noted_role != role)
      continue;
    if (words >> rest)
      ++found.outlived_parent;
    else
      found.pids.push_back(pid);
  }
  return found;
}

// Every process that a run started has ended once the tool has: a killed
// process may take a moment to be gone. What a run started in its group
// ends with its group at once, so that no grandchild of a run sees its
// parent end first; a child does when the run ends by itself.
void expect_nothing_left_running(const Hostile &test) {
  std::istringstream groups(read_file(test.groups_log()));
  std::size_t count = 0;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (long group = 0; groups >> group; ++count) {
    while (live_members(group) > 0 &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(live_members(group), 0u) << "in process group " << group;
  }
  EXPECT_GT(count, 0u) << "no run left a child";
  for (const char *role : {"child", "grandchild"})
    for (const long pid : noted(test, role).pids) {
      while (is_live(pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      EXPECT_FALSE(is_live(pid)) << role << " " << pid;
    }
  EXPECT_EQ(noted(test, "grandchild").outlived_parent, 0u)
      << "a run's child was ended before its own child";
  EXPECT_TRUE(fs::is_empty(test.root() / "tmp")) << "a run's folder is left";
}

} // namespace

std::vector<Attack> run_attacks() {
  return {
      {.name = "a run that hangs, and its children",
       .plant =
           [](const Hostile &test) {
             std::vector<std::string> arguments =
                 run_arguments(test, "out.json");
             arguments.insert(arguments.end(), {"--timeout", "1"});
             return arguments;
           },
       .exit_code = 1,
       .message =
           "warm-up run 1 of 1 did not end within 1 s (--timeout) and was "
           "ended",
       .check =
           [](const Hostile &test) {
             expect_nothing_left_running(test);
             // Ended with the run, not after it.
             EXPECT_EQ(noted(test, "child").outlived_parent, 0u);
             EXPECT_EQ(test.starts(), 1u);
             EXPECT_FALSE(fs::exists(test.root() / "out.json"));
           },
       .mode = "stall 0"},
      {.name = "runs that leave children running",
       .plant =
           [](const Hostile &test) { return run_arguments(test, "out.json"); },
       .check =
           [](const Hostile &test) {
             expect_nothing_left_running(test);
             expect_series(test.root() / "out.json");
           }},
      {.name = "runs that leave a child in a session of its own",
       .plant =
           [](const Hostile &test) { return run_arguments(test, "out.json"); },
       .check =
           [](const Hostile &test) {
             expect_nothing_left_running(test);
             expect_series(test.root() / "out.json");
           },
       .mode = "escape group"},
      {.name = "SIGHUP during run: the terminal closed",
       .plant =
           [](const Hostile &test) {
             std::vector<std::string> arguments =
                 run_arguments(test, "out.json");
             arguments[2] = "10";
             return arguments;
           },
       .exit_code = 130,
       .message = "interrupted: 2 completed runs kept in out.json",
       .check =
           [](const Hostile &test) {
             expect_nothing_left_running(test);
             const Series series =
                 load_series((test.root() / "out.json").string()).series;
             EXPECT_EQ(series.runs.size(), 2u);
             EXPECT_TRUE(series.context->interrupted);
             EXPECT_EQ(test.starts(), 4u);
           },
       .mode = "stall 3",
       .act =
           [](const Hostile &test, const std::vector<std::string> &arguments) {
             Child tool(test.spec(arguments));
             tool.finish_input("");
             while (test.starts() < 4 && !tool.has_exited())
               std::this_thread::sleep_for(std::chrono::milliseconds(10));
             tool.send_signal(SIGHUP);
             return tool.wait();
           }},
      {.name = "a FIFO left as a run's result file",
       .plant =
           [](const Hostile &test) { return run_arguments(test, "out.json"); },
       .exit_code = 1,
       .message = "warm-up run 1 of 1 left a broken result file: "
                  "results_complex_dynamic_32.txt: not a regular file",
       .check =
           [](const Hostile &test) {
             EXPECT_FALSE(fs::exists(test.root() / "out.json"));
           },
       .mode = "fifo"},
      {.name = "control characters in a run's message",
       .plant =
           [](const Hostile &test) { return run_arguments(test, "out.json"); },
       .exit_code = 1,
       .message = "warm-up run 1 of 1 exited with status 3: \\x1b[31mred\\x00",
       .mode = "escape"},
  };
}

} // namespace complex32dynamic_stats::hostile

#endif
