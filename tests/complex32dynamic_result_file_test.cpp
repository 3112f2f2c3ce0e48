// Where the program's result file cannot be written, or must not be: a
// folder in its place, a full disk, a FIFO, and what another user plants in
// a shared folder against a run by root; the run goes on without it and says
// why. And what the user may trust there is written as anywhere else.

#include "support/benchmark_run.hpp"
#include "support/result_file_fixture.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace benchmark_run {

namespace {

// Ways the result file can be out of reach; the run goes on without it.
struct UnwritableFile {
  const char *name;
  void (*prepare)(const fs::path &work);
  // The message on standard error, after "complex32dynamic: ".
  std::string message;
  // Run by an unprivileged user when the test runs as root.
  bool unprivileged = false;
  // The case plants files of another user, which only root may do.
  bool needs_root = false;
  // What must hold of the files the case prepared, after the run.
  void (*check)(const fs::path &work) = nullptr;
};

#ifndef _WIN32
// The file a link or a second name led to holds what it held.
void expect_kept_file_untouched(const fs::path &work) {
  EXPECT_EQ(read_file(kept_file(work)), kept_text);
}
#endif

// Windows has no full device, no FIFO, no sticky folder, and a folder's
// read-only attribute does not keep files from being created in it.
const UnwritableFile unwritable_files[] = {
    {.name = "name taken by a folder",
     .prepare =
         [](const fs::path &work) {
           fs::create_directory(work / result_file_name);
         },
     .message = std::string("cannot create results_complex_dynamic_32.txt: ") +
                folder_as_file_error},
#ifndef _WIN32
    {.name = "folder without write permission",
     .prepare =
         [](const fs::path &work) {
           fs::permissions(work,
                           fs::perms::owner_write | fs::perms::group_write |
                               fs::perms::others_write,
                           fs::perm_options::remove);
         },
     .message =
         "cannot create results_complex_dynamic_32.txt: Permission denied",
     .unprivileged = true},
    {.name = "full disk",
     .prepare =
         [](const fs::path &work) {
           fs::create_symlink("/dev/full", work / result_file_name);
         },
     .message = "cannot write results_complex_dynamic_32.txt: No space left "
                "on device"},
    // Opening it would wait for a reader for ever.
    {.name = "FIFO without a reader",
     .prepare =
         [](const fs::path &work) {
           if (mkfifo((work / result_file_name).c_str(), 0666) != 0)
             throw std::system_error(errno, std::system_category(), "mkfifo");
         },
     .message = "cannot create results_complex_dynamic_32.txt: No such device "
                "or address"},
    // What another user may plant in a shared folder, against a run by root:
    // a link to a file of root's, which must not be overwritten, ...
    {.name = "shared folder, link of another user to an existing file",
     .prepare =
         [](const fs::path &work) {
           make_shared_folder(work);
           std::ofstream(kept_file(work)) << kept_text;
           fs::create_symlink(kept_file(work), work / result_file_name);
           give_to_other_user(work / result_file_name);
         },
     .message = "cannot create results_complex_dynamic_32.txt: link of "
                "another user in a shared folder",
     .needs_root = true,
     .check = expect_kept_file_untouched},
    // ... a link to where root would create a file of the other user's
    // choosing, ...
    {.name = "shared folder, link of another user to a missing file",
     .prepare =
         [](const fs::path &work) {
           make_shared_folder(work);
           fs::create_symlink(kept_file(work), work / result_file_name);
           give_to_other_user(work / result_file_name);
         },
     .message = "cannot create results_complex_dynamic_32.txt: link of "
                "another user in a shared folder",
     .needs_root = true,
     .check =
         [](const fs::path &work) {
           EXPECT_FALSE(fs::exists(kept_file(work)));
         }},
    // ... a file that the other user then reads or swaps, ...
    {.name = "shared folder, file of another user",
     .prepare =
         [](const fs::path &work) {
           make_shared_folder(work);
           std::ofstream(work / result_file_name) << kept_text;
           give_to_other_user(work / result_file_name);
         },
     .message = "cannot create results_complex_dynamic_32.txt: file of "
                "another user in a shared folder",
     .needs_root = true,
     .check =
         [](const fs::path &work) {
           EXPECT_EQ(read_file(work / result_file_name), kept_text);
         }},
    // ... a link of root's to such a link: the rule holds at every link of
    // a chain, ...
    {.name = "shared folder, link of the user to a link of another user",
     .prepare =
         [](const fs::path &work) {
           make_shared_folder(work);
           std::ofstream(kept_file(work)) << kept_text;
           fs::create_symlink(kept_file(work), work / "planted");
           give_to_other_user(work / "planted");
           fs::create_symlink("planted", work / result_file_name);
         },
     .message = "cannot create results_complex_dynamic_32.txt: link of "
                "another user in a shared folder",
     .needs_root = true,
     .check = expect_kept_file_untouched},
    // ... and at every link of the folders on its way: the user's own link
    // into a folder reached through another user's link, ...
    {.name = "shared folder, link of the user through a link of another "
             "user to a folder",
     .prepare =
         [](const fs::path &work) {
           make_shared_folder(work);
           fs::create_directory(work / "elsewhere");
           fs::create_symlink(work / "elsewhere", work / "planted");
           give_to_other_user(work / "planted");
           fs::create_symlink("planted/results.txt", work / result_file_name);
         },
     .message = "cannot create results_complex_dynamic_32.txt: link of "
                "another user in a shared folder",
     .needs_root = true,
     .check =
         [](const fs::path &work) {
           EXPECT_TRUE(fs::is_empty(work / "elsewhere"));
         }},
    // ... and for the file at its end, ...
    {.name = "shared folder, link of the user to a file of another user",
     .prepare =
         [](const fs::path &work) {
           make_shared_folder(work);
           std::ofstream(kept_file(work)) << kept_text;
           give_to_other_user(kept_file(work));
           fs::create_symlink(kept_file(work), work / result_file_name);
         },
     .message = "cannot create results_complex_dynamic_32.txt: file of "
                "another user in a shared folder",
     .needs_root = true,
     .check = expect_kept_file_untouched},
    // ... and a second name of a file of root's.
    {.name = "shared folder, hard link to a file of the user",
     .prepare =
         [](const fs::path &work) {
           make_shared_folder(work);
           std::ofstream(kept_file(work)) << kept_text;
           fs::create_hard_link(kept_file(work), work / result_file_name);
         },
     .message = "cannot create results_complex_dynamic_32.txt: file with "
                "another name in a shared folder",
     .check = expect_kept_file_untouched},
#endif
};

TEST_F(Run, SaysWhyTheResultFileIsMissingAndCompletesTheRun) {
  check_cases_root_allows<UnwritableFile>(
      unwritable_files, "cannot plant files of another user",
      [this](const UnwritableFile &c) {
        reset_work();
        c.prepare(work());

        const ChildResult result =
            run_child(c.unprivileged ? unprivileged_child(with_scripted_clock)
                                     : spec(with_scripted_clock),
                      "\n");

        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(split_lines(result.output),
                  expected_console(scripted_figures));
        // When it happens, and once more below the closing lines.
        const std::string message = "complex32dynamic: " + c.message;
        EXPECT_EQ(split_lines(result.error), (Lines{message, message}));
        if (c.check != nullptr)
          c.check(work());
      });
}

// A user's own link and file in a shared folder, and the folder owner's
// link, are written as anywhere else.
TEST_F(Run, WritesWhatTheUserMayTrustInASharedFolder) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no sticky folders";
#else
  struct TrustedFile {
    const char *name;
    void (*prepare)(const fs::path &work);
    bool needs_root;
  };
  const TrustedFile trusted_files[] = {
      {"link of the user",
       [](const fs::path &work) {
         fs::create_symlink(kept_file(work), work / result_file_name);
       },
       false},
      {"old result file of the user",
       [](const fs::path &work) {
         std::ofstream(work / result_file_name)
             << join_lines(Lines(40, std::string(100, 'x')));
         // The check reads the result file through this link.
         fs::create_symlink(work / result_file_name, kept_file(work));
       },
       false},
      {"chain of links of the user",
       [](const fs::path &work) {
         fs::create_symlink(kept_file(work), work / "middle");
         fs::create_symlink("middle", work / result_file_name);
       },
       false},
      {"link of the folder's owner",
       [](const fs::path &work) {
         fs::create_symlink(kept_file(work), work / result_file_name);
         give_to_other_user(work / result_file_name);
         give_to_other_user(work);
       },
       true},
  };
  check_cases_root_allows<TrustedFile>(
      trusted_files, "cannot give files to another user",
      [this](const TrustedFile &c) {
        reset_work();
        make_shared_folder(work());
        c.prepare(work());

        const ChildResult result = run_child(spec(with_scripted_clock), "\n");

        EXPECT_EQ(result.error, "");
        EXPECT_EQ(split_lines(read_file(kept_file(work()))),
                  expected_result_file(scripted_figures));
      });
#endif
}

} // namespace

} // namespace benchmark_run
