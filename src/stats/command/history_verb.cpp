// history add: series files kept in a history, each file once, for the
// reports of machines over time.

#include "command/messages.hpp"
#include "command/verbs.hpp"
#include "errors/input_error.hpp"
#include "history/history.hpp"
#include "history/ingest.hpp"
#include "read/inputs.hpp"
#include "run/system_info.hpp"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

namespace fs = std::filesystem;

namespace {

// The series files a path names: itself, or the files of a folder of
// series files. A folder's folders, which are not read into, are named in
// folders_not_read, and what is not a regular file in files_left_out, each
// with why, as rank names them; a path that holds nothing to add throws an
// InputError.
std::vector<std::string>
series_files_in(const std::string &path,
                std::vector<std::string> &folders_not_read,
                std::vector<std::string> &files_left_out) {
  const Input input = inspect_input(path);
  switch (input.kind) {
  case InputKind::series_file:
    return {path};
  case InputKind::result_folder:
    if (input.entries.others.empty())
      throw InputError(path, "no series files in the folder");
    throw InputError(path, "a folder of result files: a history keeps "
                           "series files, which run writes");
  case InputKind::series_folder:
    break;
  }
  // Those that cannot be read too, so that each is named with why.
  std::vector<fs::path> files = input.unreadable_files;
  files.insert(files.end(), input.series_files.begin(),
               input.series_files.end());
  std::sort(files.begin(), files.end());
  std::vector<std::string> paths;
  for (const fs::path &file : files)
    paths.push_back((fs::path(path) / file.filename()).string());
  for (const fs::path &folder : input.entries.folders)
    folders_not_read.push_back(
        (fs::path(path) / folder.filename()).string() +
        ": a folder, whose files are added only if named");
  for (const fs::path &file : input.other_files)
    files_left_out.push_back((fs::path(path) / file.filename()).string() +
                             ": not a series file (a series file is JSON, an "
                             "object)");
  files_left_out.insert(files_left_out.end(), input.not_files.begin(),
                        input.not_files.end());
  return paths;
}

} // namespace

int history_verb(const Options &options) {
  if (options.history.empty())
    throw InputError("history needs an action: history add HISTORY PATH...");
  // Every path is looked at before the history is opened: one that holds
  // nothing to add is refused with nothing added.
  std::vector<std::string> folders_not_read;
  std::vector<std::string> left_out;
  std::vector<std::string> files;
  for (const std::string &path : options.inputs)
    for (std::string &file : series_files_in(path, folders_not_read, left_out))
      files.push_back(std::move(file));

  const History history(options.history, Missing::create);
  const std::string now = utc_timestamp();
  std::size_t added = 0;
  std::size_t already_there = 0;
  for (const std::string &file : files) {
    try {
      if (add_series_file(history, file, now) == Added::added)
        ++added;
      else
        ++already_there;
    } catch (const InputError &refused) {
      left_out.emplace_back(refused.what());
    }
  }
  for (const std::string &message : folders_not_read)
    print_error("left out " + message);
  for (const std::string &message : left_out)
    print_error("left out " + message);
  if (!write_report(std::to_string(added) + " series added, " +
                    std::to_string(already_there) + " already there\n")) {
    print_error("cannot write the report to standard output");
    return write_failed;
  }
  return left_out.empty() ? success : inputs_left_out;
}

} // namespace complex32dynamic_stats
