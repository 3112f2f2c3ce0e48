// What another user plants where root writes a file whole under a
// temporary name, run's series and show's picture alike: links and FIFOs at
// the temporary names, a link at the name and on the way to it. Nothing is
// written through a planted name.

#include "support/hostile.hpp"
#include "support/planted.hpp"

#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#ifndef _WIN32

namespace complex32dynamic_stats::hostile {

namespace {

void plant_links_to_victim(const Hostile &test, const fs::path &file) {
  plant_at_temporary_name(file, [&](const fs::path &planted) {
    fs::create_symlink(test.victim(), planted);
    give_to_other_user(planted);
  });
}

void plant_fifos(const fs::path &file) {
  plant_at_temporary_name(file, [](const fs::path &planted) {
    if (mkfifo(planted.c_str(), 0666) != 0)
      throw std::system_error(errno, std::system_category(), "mkfifo");
  });
}

// A file the tool writes whole under a temporary name, which the attacks on
// a shared folder's names meet alike: run's series, show --plot's picture.
struct WrittenFile {
  // As the attacks' names speak of it, such as "series'".
  const char *owner;
  // Its name in the shared folder.
  const char *name;
  // The tool's arguments that write it at the path.
  std::vector<std::string> (*arguments)(const Hostile &, const std::string &);
  // That the file is whole and the tool's own.
  void (*expect_written)(const fs::path &);
  // The tool's status when it refuses to write the file.
  int refused_exit_code;
};

const WrittenFile series_file = {.owner = "series'",
                                 .name = "out.json",
                                 .arguments = run_arguments,
                                 .expect_written = expect_series,
                                 .refused_exit_code = 2};
const WrittenFile picture_file = {
    .owner = "picture's",
    .name = "x.svg",
    .arguments =
        [](const Hostile &, const std::string &picture) {
          return picture_arguments(picture);
        },
    .expect_written = expect_picture,
    // The report itself was printed.
    .refused_exit_code = 1};

// What another user may plant in a shared folder, met by each file written.
std::vector<Attack> attacks_on(const WrittenFile &file) {
  const std::string shared_name = std::string("shared/") + file.name;
  const std::string sub_name = std::string("shared/sub/") + file.name;
  return {
      {.name = std::string("links of another user at the ") + file.owner +
               " temporary names",
       .plant =
           [=](const Hostile &test) {
             plant_links_to_victim(test, test.shared() / file.name);
             return file.arguments(test, shared_name);
           },
       .check =
           [=](const Hostile &test) {
             EXPECT_EQ(read_file(test.victim()), victim_text);
             expect_planted_left(test.shared() / file.name);
             file.expect_written(test.shared() / file.name);
           },
       .needs_root = true,
       .act = run_meeting_planted_names},
      {.name = std::string("FIFOs at the ") + file.owner + " temporary names",
       .plant =
           [=](const Hostile &test) {
             plant_fifos(test.shared() / file.name);
             return file.arguments(test, shared_name);
           },
       .check =
           [=](const Hostile &test) {
             file.expect_written(test.shared() / file.name);
           },
       .act = run_meeting_planted_names},
      {.name =
           std::string("link of another user at the ") + file.owner + " name",
       .plant =
           [=](const Hostile &test) {
             fs::create_symlink(test.victim(), test.shared() / file.name);
             give_to_other_user(test.shared() / file.name);
             return file.arguments(test, shared_name);
           },
       .exit_code = file.refused_exit_code,
       .message = "cannot write " + shared_name +
                  ": link of another user in a shared folder",
       .check =
           [](const Hostile &test) {
             EXPECT_EQ(read_file(test.victim()), victim_text);
           },
       .needs_root = true},
      {.name = std::string("link of another user on the way to the ") +
               file.owner + " name",
       .plant =
           [=](const Hostile &test) {
             plant_link_to_elsewhere(test, test.shared() / "sub", true);
             return file.arguments(test, sub_name);
           },
       .exit_code = file.refused_exit_code,
       .message = "cannot write " + sub_name +
                  ": link of another user in a shared folder",
       .check = expect_nothing_elsewhere,
       .needs_root = true},
  };
}

} // namespace

std::vector<Attack> written_file_attacks() {
  std::vector<Attack> attacks = attacks_on(series_file);
  for (Attack &attack : attacks_on(picture_file))
    attacks.push_back(std::move(attack));
  return attacks;
}

} // namespace complex32dynamic_stats::hostile

#endif
