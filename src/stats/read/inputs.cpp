#include "read/inputs.hpp"
#include "read/series.hpp"

#include "errors/input_error.hpp"
#include "read/input_file.hpp"
#include "read/result_file.hpp"
#include "result_format.hpp"
#include "text/lines.hpp"
#include "text/shell_word.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <system_error>

namespace complex32dynamic_stats {

namespace fs = std::filesystem;

namespace {

// A series file is JSON, an object; a result file starts with the
// benchmark's banner. A byte-order mark and blank space come first in
// files that an editor has saved.
bool looks_like_series_file(std::string_view start) {
  const std::string_view text = without_byte_order_mark(start);
  const std::size_t at = text.find_first_not_of(" \t\r\n");
  return at != std::string_view::npos && text[at] == '{';
}

// A result file opens with the benchmark's banner, whole, also when an
// editor saved it with a byte-order mark or as UTF-16 (a zero byte beside
// each letter); start holds the file's first bytes, to the banner's length.
bool looks_like_result_file(std::string_view start) {
  std::string letters;
  for (const char c : start)
    if (c != '\0')
      letters += c;
  std::string_view text = letters;
  for (const std::string_view mark : {"\xef\xbb\xbf", "\xff\xfe", "\xfe\xff"})
    if (text.starts_with(mark))
      text.remove_prefix(mark.size());
  return text.starts_with(complex32dynamic::banner);
}

// The first bytes of a file that tell its kind: a UTF-16 banner and its
// byte-order mark.
constexpr std::size_t kind_bytes = 2 * (complex32dynamic::banner.size() + 1);

// The path with one separator at its end, to name what lies in it.
std::string folder_prefix(const std::string &path) {
  if (path.ends_with('/') || path.ends_with('\\'))
    return path;
  return path + '/';
}

// A folder that holds folders but no files is likely a fleet gathered one
// folder per machine: the message says how to name them.
std::string no_result_files(const std::string &name, std::size_t folders) {
  if (folders == 0)
    return "no result files in the folder";
  const std::string holds = "no result files in the folder; it holds " +
                            std::to_string(folders) +
                            (folders == 1 ? " folder" : " folders") +
                            ": name each one that holds result files";
  // The pattern outside the quotes, for the shell to expand.
  const std::optional<std::string> prefix = shell_path(folder_prefix(name));
  return prefix ? holds + ", as " + *prefix + "*/" : holds;
}

// The series, and in a folder whose bad files are skipped, each one's
// message.
SeriesRead load_result_folder(const Input &input, InvalidFiles invalid) {
  const std::string &name = input.path;
  const std::vector<fs::path> &files = input.entries.others;
  if (files.empty())
    throw InputError(name, no_result_files(name, input.entries.folders.size()));

  SeriesRead read;
  read.series.name = name;
  std::vector<std::string> bad;
  for (const fs::path &file : files) {
    const std::string file_name = (fs::path(name) / file.filename()).string();
    try {
      // A result file is small: a little more is read than it can hold.
      const std::string text = read_input_file(file, file_name, 8192);
      read.series.runs.push_back(parse_result_file(text, file_name));
    } catch (const InputError &not_a_run) {
      bad.push_back(not_a_run.what());
    }
  }
  if (invalid == InvalidFiles::refuse) {
    if (!bad.empty())
      refuse_input(std::move(bad));
    return read;
  }
  if (read.series.runs.empty())
    throw InputError(name, "no valid result files in the folder (" +
                               std::to_string(bad.size()) + " skipped)");
  read.skipped = std::move(bad);
  return read;
}

// A folder of series files holds a machine each, which rank reads.
[[noreturn]] void refuse_series_folder(const Input &input) {
  const std::size_t count = input.series_files.size();
  if (count > 1)
    throw SeriesFolderGiven{input.path, count};
  const std::string file = folder_prefix(input.path) +
                           input.series_files.front().filename().string();
  const std::optional<std::string> word = shell_path(file);
  throw InputError(input.path, std::string("holds 1 series file: name it") +
                                   (word ? ", as " + *word : std::string()));
}

// In a folder of series files, each file that is not one, with why.
void name_other_files(const Input &input, std::vector<std::string> &left_out) {
  for (const fs::path &file : input.other_files)
    left_out.push_back((fs::path(input.path) / file.filename()).string() +
                       ": not a series file (a series file is JSON, an "
                       "object)");
}

// A folder's folders, which no verb reads into.
std::vector<std::string> folders_named(const Input &input) {
  std::vector<std::string> folders;
  for (const fs::path &folder : input.entries.folders)
    folders.push_back((fs::path(input.path) / folder.filename()).string() +
                      ": a folder, whose files are read only if named");
  return folders;
}

void append(std::vector<std::string> &lines,
            const std::vector<std::string> &more) {
  lines.insert(lines.end(), more.begin(), more.end());
}

// Every file of a folder of series files, the unreadable ones again, so
// that each left out is left out with why; what is not a file after them.
void read_series_folder(const Input &input, MachinesRead &read,
                        const std::function<void()> &read_one) {
  std::vector<fs::path> files = input.unreadable_files;
  files.insert(files.end(), input.series_files.begin(),
               input.series_files.end());
  std::sort(files.begin(), files.end());
  for (const fs::path &file : files) {
    try {
      read.machines.push_back(
          read_series_file((fs::path(input.path) / file.filename()).string()));
    } catch (const InputError &unread) {
      read.files_left_out.emplace_back(unread.what());
    }
    read_one();
  }
  name_other_files(input, read.files_left_out);
  append(read.files_left_out, input.not_files);
}

} // namespace

Input inspect_input(const std::string &path) {
  Input input;
  input.path = path;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status))
    throw InputError(path, "no such file or folder");
  if (!fs::is_directory(status))
    return input;
  input.entries = list_folder(path, path);
  for (const fs::path &entry : input.entries.others) {
    const std::string entry_name = (fs::path(path) / entry.filename()).string();
    const fs::file_status entry_status = fs::status(entry, error);
    if (error) {
      input.not_files.push_back(entry_name +
                                ": cannot be read: " + error.message());
      continue;
    }
    if (!fs::is_regular_file(entry_status)) {
      input.not_files.push_back(entry_name + ": not a regular file");
      continue;
    }
    try {
      const std::string start =
          read_input_file(entry, entry.string(), kind_bytes);
      if (looks_like_series_file(start)) {
        input.series_files.push_back(entry);
        continue;
      }
      input.other_files.push_back(entry);
      if (looks_like_result_file(start))
        ++input.result_files;
    } catch (const InputError &) {
      input.unreadable_files.push_back(entry);
    }
  }
  input.kind = !input.series_files.empty() &&
                       input.series_files.size() >= input.result_files
                   ? InputKind::series_folder
                   : InputKind::result_folder;
  return input;
}

SeriesRead load_series(const std::string &path, InvalidFiles invalid) {
  const Input input = inspect_input(path);
  switch (input.kind) {
  case InputKind::series_file:
    return {read_series_file(path), {}, {}};
  case InputKind::series_folder:
    refuse_series_folder(input);
  case InputKind::result_folder:
    break;
  }
  SeriesRead read = load_result_folder(input, invalid);
  read.folders_not_read = folders_named(input);
  return read;
}

MachinesRead
load_machines(const std::vector<std::string> &paths,
              const std::function<void(std::size_t read)> &read_one) {
  MachinesRead read;
  std::size_t files_read = 0;
  const auto tell = [&read_one, &files_read] {
    ++files_read;
    if (read_one)
      read_one(files_read);
  };
  for (const std::string &path : paths) {
    const Input input = inspect_input(path);
    append(read.folders_not_read, folders_named(input));
    switch (input.kind) {
    case InputKind::series_file:
      read.machines.push_back(read_series_file(path));
      tell();
      break;
    case InputKind::result_folder:
      // A ranking reads a folder of series whatever else it holds: result
      // files that a node of a shared folder adds cannot outnumber the
      // fleet's series and lose its ranking.
      if (!input.series_files.empty()) {
        read_series_folder(input, read, tell);
        break;
      }
      read.machines.push_back(
          load_result_folder(input, InvalidFiles::refuse).series);
      tell();
      break;
    case InputKind::series_folder:
      read_series_folder(input, read, tell);
      break;
    }
  }
  return read;
}

} // namespace complex32dynamic_stats
