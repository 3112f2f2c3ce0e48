// What else another user plants in a shared folder where root writes run's
// series: open files at the temporary names, a file at the name, links on
// the way to it; and the limits and closed streams that a careless caller
// leaves the tool. Nothing is written through a planted name, and the
// series is written whole or not at all.

#include "support/hostile.hpp"
#include "support/planted.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32

namespace complex32dynamic_stats::hostile {

namespace {

using testing::Not;
using testing::StartsWith;

void plant_open_files(const fs::path &file) {
  plant_at_temporary_name(file, [](const fs::path &planted) {
    const std::ofstream created(planted);
    fs::permissions(planted,
                    fs::perms::owner_read | fs::perms::owner_write |
                        fs::perms::group_read | fs::perms::group_write |
                        fs::perms::others_read | fs::perms::others_write);
    give_to_other_user(planted);
  });
}

// Starts the tool with its standard input and output closed, as a careless
// caller may.
ChildResult run_with_closed_streams(const Hostile &test,
                                    const std::vector<std::string> &arguments) {
  ChildSpec spec = test.spec(arguments);
  spec.command.insert(spec.command.begin(),
                      {"/bin/sh", "-c", "exec \"$0\" \"$@\" <&- >&-"});
  return run_child(spec, "");
}

// Starts the tool with a file-size limit that the series file passes but
// no run's file, nor the tool's message, does.
ChildResult
run_with_file_size_limit(const Hostile &test,
                         const std::vector<std::string> &arguments) {
  ChildSpec spec = test.spec(arguments);
  spec.command.insert(spec.command.begin(), {"prlimit", "--fsize=1000"});
  return run_child(spec, "");
}

} // namespace

std::vector<Attack> shared_folder_attacks() {
  return {
      {.name = "open files of another user at the series' temporary names",
       .plant =
           [](const Hostile &test) {
             plant_open_files(test.shared() / "out.json");
             return run_arguments(test, "shared/out.json");
           },
       .check =
           [](const Hostile &test) {
             expect_planted_left(test.shared() / "out.json");
             expect_series(test.shared() / "out.json");
           },
       .needs_root = true,
       .act = run_meeting_planted_names},
      {.name = "file of another user at the series' name",
       .plant =
           [](const Hostile &test) {
             std::ofstream(test.shared() / "out.json") << victim_text;
             give_to_other_user(test.shared() / "out.json");
             return run_arguments(test, "shared/out.json");
           },
       .exit_code = 2,
       .message = "cannot write shared/out.json: file of another user in a "
                  "shared folder",
       .check =
           [](const Hostile &test) {
             EXPECT_EQ(read_file(test.shared() / "out.json"), victim_text);
           },
       .needs_root = true},
      {.name = "the user's link to another user's link on the way to the "
               "series' name",
       .plant =
           [](const Hostile &test) {
             plant_link_to_elsewhere(test, test.shared() / "sub", true);
             fs::create_directory_symlink("sub", test.shared() / "mine");
             return run_arguments(test, "shared/mine/out.json");
           },
       .exit_code = 2,
       .message = "cannot write shared/mine/out.json: link of another user "
                  "in a shared folder",
       .check = expect_nothing_elsewhere,
       .needs_root = true},
      {.name = "the user's own link on the way to the series' name",
       .plant =
           [](const Hostile &test) {
             plant_link_to_elsewhere(test, test.shared() / "mine", false);
             return run_arguments(test, "shared/mine/out.json");
           },
       .check =
           [](const Hostile &test) {
             expect_series(test.elsewhere() / "out.json");
           }},
      {.name = "link of another user on the way, in a folder not shared",
       .plant =
           [](const Hostile &test) {
             plant_link_to_elsewhere(test, test.root() / "plain", true);
             return run_arguments(test,
                                  test.root().string() + "/plain/out.json");
           },
       .check =
           [](const Hostile &test) {
             expect_series(test.elsewhere() / "out.json");
           },
       .needs_root = true},
      {.name = "file-size limit below the series' size",
       .plant =
           [](const Hostile &test) {
             std::vector<std::string> arguments =
                 run_arguments(test, "out.json");
             arguments[2] = "8";
             return arguments;
           },
       .exit_code = 1,
       .message = "cannot write out.json: File too large",
       .check =
           [](const Hostile &test) {
             EXPECT_EQ(test.starts(), 9u);
             // Neither the series nor its temporary file.
             for (const auto &entry : fs::directory_iterator(test.root()))
               EXPECT_THAT(entry.path().filename().string(),
                           Not(StartsWith("out")));
           },
       .act = run_with_file_size_limit},
      {.name = "standard input and output closed",
       .plant = [](const Hostile &) { return picture_arguments("x.svg"); },
       .check =
           [](const Hostile &test) { expect_picture(test.root() / "x.svg"); },
       .act = run_with_closed_streams},
  };
}

} // namespace complex32dynamic_stats::hostile

#endif
