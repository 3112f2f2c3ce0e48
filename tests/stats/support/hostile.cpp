/*
 * Builds the inputs and argument lists that rows of attacks hand to the tool, and checks the files
 * it leaves. The helpers that plant write into the fixture's root, so the arguments they return
 * can name those files relatively, the tool being started in that folder. The checks for a series
 * and for a picture both begin with the same test of owner, kind and mode, and only then look at
 * the content.
 */
#include "support/hostile.hpp"

#include "model/series.hpp"
#include "read/inputs.hpp"
#include "read/series_writer.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/prctl.h>
#endif

#ifndef _WIN32

namespace complex32dynamic_stats::hostile {

using testing::StartsWith;

void PrintTo(const Attack &attack, std::ostream *stream) {
  *stream << attack.name;
}

void give_to_other_user(const fs::path &path) {
  // lchown changes a link itself where chown would follow it and give away its target. The one
  // number serves as both user and group.
  if (lchown(path.c_str(), unprivileged_user_id, unprivileged_user_id) != 0)
    throw std::system_error(errno, std::system_category(),
                            "cannot give away " + path.string());
}

void expect_written_by_the_tool(const fs::path &file) {
  struct stat status;
  // lstat does not follow links, so a link left at this name fails the S_ISREG check below instead
  // of passing for its target.
  ASSERT_EQ(lstat(file.c_str(), &status), 0) << file;
  EXPECT_TRUE(S_ISREG(status.st_mode));
  EXPECT_EQ(status.st_uid, geteuid());
  // A second hard link would let another name reach the same file.
  EXPECT_EQ(status.st_nlink, 1u);
  // 0022 masks the write bits of group and others: 0644 leaves 0 and passes, 0664 leaves 0020 and
  // fails.
  EXPECT_EQ(status.st_mode & 0022, 0u) << "writable by others";
}

void expect_series(const fs::path &file) {
  expect_written_by_the_tool(file);
  // The two runs are those that run_arguments asks for with --runs 2.
  EXPECT_EQ(load_series(file.string()).series.runs.size(), 2u);
}

void expect_picture(const fs::path &file) {
  expect_written_by_the_tool(file);
  EXPECT_THAT(read_file(file), StartsWith("<?xml"));
}

void write_series_of_host(const Hostile &test, const std::string &file,
                          const std::string &host_name) {
  Series series;
  SeriesContext &context = series.context.emplace();
  context.machine.host_name = host_name;
  context.machine.cpu = "Some CPU";
  RunFigures figures;
  for (TestFigures &one : figures)
    one = {0.001, 32.768};
  series.runs.assign(6, figures);
  std::ofstream(test.root() / file, std::ios::binary)
      << series_file_text(series);
}

std::vector<std::string> rank_of_host(const Hostile &test,
                                      const std::string &host_name,
                                      std::vector<std::string> options) {
  // The file must exist before the tool starts, so it is written while the arguments are being
  // built.
  write_series_of_host(test, "host.json", host_name);
  std::vector<std::string> arguments = {"rank"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.insert(arguments.end(), {"host.json", "base"});
  return arguments;
}

std::string compact_series(std::size_t runs, const std::string &first) {
  // The text in first goes in unchanged, so it must bring its own trailing comma if the whole is
  // to stay valid JSON.
  std::string text = "{" + first +
                     "\"format_version\":1,\"tool\":{},\"program\":{},"
                     "\"machine\":{},\"settings\":{},\"results\":[";
  const std::string run = "{\"integer\":{\"seconds\":0.001,\"rate\":32.768},"
                          "\"float\":{\"seconds\":0.001,\"rate\":32.768},"
                          "\"dna\":{\"seconds\":0.001,\"rate\":32.768}}";
  // Room for every run and its comma is taken at once, so that a very long series does not regrow
  // the string again and again.
  text.reserve(text.size() + runs * (run.size() + 1));
  for (std::size_t k = 0; k < runs; ++k) {
    text += k == 0 ? "" : ",";
    text += run;
  }
  return text + "]}\n";
}

std::vector<std::string> run_arguments(const Hostile &test,
                                       const std::string &output) {
  return {"run", "--runs", "2", "--program", test.fake(), "-o", output};
}

std::vector<std::string> picture_arguments(const std::string &picture) {
  return {"show", "--plot", picture, "base"};
}

bool can_be_subreaper() {
#ifdef __linux__
  int subreaper = 0;
  // This only reads the flag; the test process does not become a subreaper by asking.
  return prctl(PR_GET_CHILD_SUBREAPER, &subreaper) == 0;
#else
  return false;
#endif
}

} // namespace complex32dynamic_stats::hostile

#endif
