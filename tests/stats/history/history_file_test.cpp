// The history's file under the rules of the files the tool writes: what a
// neighbour plants in a shared folder is refused, and nothing is written
// through a link.

#include "errors/input_error.hpp"
#include "history/history.hpp"
#include "history/ingest.hpp"
#include "history/read_back.hpp"
#include "history_fixture.hpp"
#include "support/subprocess.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace history_test {

using namespace complex32dynamic_stats;

namespace fs = std::filesystem;

namespace {

// Sticky and world-writable, as /tmp.
void make_shared(const fs::path &folder) {
  fs::create_directories(folder);
  ASSERT_EQ(chmod(folder.c_str(), 01777), 0);
}

void give_away(const fs::path &path) {
  ASSERT_EQ(lchown(path.c_str(), test_support::unprivileged_user_id,
                   test_support::unprivileged_user_id),
            0);
}

void make_file(const fs::path &path) {
  fs::create_directories(path.parent_path());
  const std::ofstream file(path);
}

std::string message_of_opening(const std::string &path, Missing missing) {
  try {
    const History opened(path, missing);
  } catch (const InputError &error) {
    return error.what();
  }
  return "opened";
}

TEST_F(HistoryTest, RefusesWhatANameOfTheHistoryHoldsAgainstTheRules) {
  struct Case {
    const char *name;
    // The history's path in the case's folder.
    const char *history;
    // Plants what the rules refuse in the case's folder.
    void (*plant)(const fs::path &folder);
    const char *message;
    // Another user's file or link: only root can make them.
    bool needs_root;
  };
  const Case cases[] = {
      {"link", "history.sqlite",
       [](const fs::path &folder) {
         make_file(folder / "real.sqlite");
         fs::create_symlink("real.sqlite", folder / "history.sqlite");
       },
       "a symbolic link: a history is written in place, never through a "
       "link",
       false},
      {"link beside", "history.sqlite",
       [](const fs::path &folder) {
         make_file(folder / "real.sqlite");
         fs::create_symlink("real.sqlite", folder / "history.sqlite-wal");
       },
       "history.sqlite-wal beside it: a symbolic link", false},
      {"folder", "history.sqlite",
       [](const fs::path &folder) {
         fs::create_directories(folder / "history.sqlite");
       },
       "a folder, not a history file", false},
      {"folder's name", "history.sqlite/",
       [](const fs::path &folder) {
         fs::create_directories(folder / "history.sqlite");
       },
       "a folder, not a history file", false},
      {"fifo", "history.sqlite",
       [](const fs::path &folder) {
         fs::create_directories(folder);
         ASSERT_EQ(mkfifo((folder / "history.sqlite").c_str(), 0644), 0);
       },
       "not a regular file", false},
      {"second name", "shared/history.sqlite",
       [](const fs::path &folder) {
         make_shared(folder / "shared");
         make_file(folder / "shared/history.sqlite");
         fs::create_hard_link(folder / "shared/history.sqlite",
                              folder / "shared/other");
       },
       "file with another name in a shared folder", false},
      {"another's file", "shared/history.sqlite",
       [](const fs::path &folder) {
         make_shared(folder / "shared");
         make_file(folder / "shared/history.sqlite");
         give_away(folder / "shared/history.sqlite");
       },
       "file of another user in a shared folder", true},
      {"another's log", "shared/history.sqlite",
       [](const fs::path &folder) {
         make_shared(folder / "shared");
         make_file(folder / "shared/history.sqlite-shm");
         give_away(folder / "shared/history.sqlite-shm");
       },
       "history.sqlite-shm beside it: file of another user in a shared "
       "folder",
       true},
      {"another's link on the way", "shared/way/history.sqlite",
       [](const fs::path &folder) {
         make_shared(folder / "shared");
         fs::create_directories(folder / "real");
         fs::create_directory_symlink("../real", folder / "shared/way");
         give_away(folder / "shared/way");
       },
       "link of another user in a shared folder", true},
  };
  for (const Case &refused : cases) {
    SCOPED_TRACE(refused.name);
    if (refused.needs_root && geteuid() != 0)
      continue;
    const fs::path folder = root_ / refused.name;
    fs::create_directories(folder);
    refused.plant(folder);
    const std::string history = (folder / refused.history).string();
    const std::string message = message_of_opening(history, Missing::create);
    EXPECT_NE(message.find(history + ": " + refused.message), std::string::npos)
        << message;
    // Nothing made or written through what was planted.
    const fs::path real = folder / "real.sqlite";
    if (fs::is_regular_file(real)) {
      EXPECT_EQ(fs::file_size(real), 0u);
    }
    EXPECT_FALSE(fs::exists(folder / "real/history.sqlite"));
  }
  EXPECT_NE(message_of_opening(path_of("missing.sqlite"), Missing::refuse)
                .find("missing.sqlite: no such file"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(path_of("missing.sqlite")));
}

TEST_F(HistoryTest, KeepsAHistoryWhereTheRulesAllowIt) {
  // The user's own file in a shared folder, and one reached through a link
  // of the user's own to a folder (or, as root, another user's outside a
  // shared folder: links on the way are followed as the kernel would).
  make_shared(root_ / "shared");
  fs::create_directories(root_ / "real");
  fs::create_directory_symlink("real", root_ / "way");
  if (geteuid() == 0) {
    fs::create_directory_symlink("real", root_ / "their way");
    give_away(root_ / "their way");
  }
  const std::string series = write_series(
      "lab-1.json", made_series("lab-1", "2026-12-15T10:20:00Z", 3));
  for (const char *history : {"shared/history.sqlite", "way/history.sqlite",
                              "their way/other.sqlite"}) {
    SCOPED_TRACE(history);
    if (!fs::exists(root_ / fs::path(history).parent_path()))
      continue;
    {
      const History opened(path_of(history), Missing::create);
      EXPECT_EQ(add_series_file(opened, series, "2027-01-03T12:00:00Z"),
                Added::added);
    }
    const History opened(path_of(history), Missing::refuse);
    EXPECT_EQ(machine_series(opened, "lab-1").size(), 1u);
  }
  EXPECT_TRUE(fs::is_regular_file(root_ / "real/history.sqlite"));
  // Made as a series file is, its mode before the umask 0644.
  struct stat made;
  ASSERT_EQ(stat(path_of("shared/history.sqlite").c_str(), &made), 0);
  EXPECT_EQ(made.st_mode & 0022, 0u);
  EXPECT_EQ(made.st_uid, geteuid());
}

} // namespace

} // namespace history_test
