#pragma once

// What the paths on the command line hold, decided in one place for every
// verb: a series file, a folder of result files (one series), a folder of
// series files (one series each), or nothing the tool can use.

#include "model/series.hpp"
#include "read/input_file.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

enum class InputKind {
  series_file,
  // One series, a run a file: the folder holds more result files than
  // series files.
  result_folder,
  // A series a file, as a fleet's play leaves them: the folder holds at
  // least as many series files as result files, and at least one. What
  // else it holds is left out, each file named, so that one stray file
  // cannot keep a fleet from being ranked.
  series_folder,
};

struct Input {
  std::string path;
  InputKind kind = InputKind::series_file;
  // In a folder, what it holds, hidden names aside; then, of its regular
  // files, those that hold a series file's JSON, the others, and those that
  // cannot be read, each in the order of their names; of the others, how
  // many open as a result file does, with the benchmark's banner.
  FolderEntries entries;
  std::vector<std::filesystem::path> series_files;
  std::vector<std::filesystem::path> other_files;
  std::size_t result_files = 0;
  std::vector<std::filesystem::path> unreadable_files;
  // What is not a folder nor a regular file, such as a FIFO or a link that
  // leads nowhere or to itself, each with why it is not read.
  std::vector<std::string> not_files;
};

// Looks at what the path holds. Throws an InputError if there is nothing.
Input inspect_input(const std::string &path);

// What becomes of the files of a folder that are not result files.
enum class InvalidFiles {
  // Each is named, all at once, in an InputErrors.
  refuse,
  // Each is left out, and its message added to the skipped list.
  skip,
};

// A folder of series files given where one series is read: the caller,
// which knows how the tool was started, says how to rank it.
struct SeriesFolderGiven {
  std::string path;
  std::size_t series_files;
};

// One series, and what reading it passed over, each with why: the files of
// a folder that are not result files, where asked to skip them, and the
// folders of a folder of result files, which are not read into.
struct SeriesRead {
  Series series;
  std::vector<std::string> skipped;
  std::vector<std::string> folders_not_read;
};

// One series, as show and compare take it: a series file, or a folder whose
// every file (but hidden ones) is a result file of one run. A folder of
// series files throws SeriesFolderGiven, or for one file an InputError that
// names it.
SeriesRead load_series(const std::string &path,
                       InvalidFiles invalid = InvalidFiles::refuse);

// A series for each machine, and what reading them passed over, each with
// why: the folders of a folder, which are not read into, and in a folder of
// series files what cannot be read as a series file (a file broken or of
// another format, what is not a regular file), left out so that one bad
// file among a fleet's does not keep the others from being ranked.
struct MachinesRead {
  std::vector<Series> machines;
  std::vector<std::string> folders_not_read;
  std::vector<std::string> files_left_out;
};

// As rank takes them: a series file, a folder of result files, or each file
// of a folder that holds a series file, as a folder of series files,
// whatever else it holds, its other files left out. read_one, if given, is
// told how many series have been read so far.
MachinesRead
load_machines(const std::vector<std::string> &paths,
              const std::function<void(std::size_t read)> &read_one = {});

} // namespace complex32dynamic_stats
