// What a hostile neighbour plants in a shared folder, and what an unlucky
// user's system does to a run, against the tool run by root: nothing is
// written through a planted name, and nothing of a run is lost or left
// running.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/series.hpp"
#include "read/inputs.hpp"
#include "read/series_writer.hpp"
#include "support/stats_tool.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace complex32dynamic_stats {

using namespace test_support;

namespace fs = std::filesystem;

namespace {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

#ifndef _WIN32

constexpr const char *victim_text = "root's own\n";

class Hostile : public StatsTool {
protected:
  void SetUp() override {
    StatsTool::SetUp();
    fs::create_directory(root_ / "tmp");
    settings_.push_back(
        std::make_unique<Setting>("TMPDIR", (root_ / "tmp").string()));
    settings_.push_back(std::make_unique<Setting>(
        "COMPLEX32DYNAMIC_STATS_FAKE_LOG", starts_log().string()));
    settings_.push_back(std::make_unique<Setting>(
        "COMPLEX32DYNAMIC_STATS_FAKE_GROUP_LOG", groups_log().string()));
    settings_.push_back(std::make_unique<Setting>(
        "COMPLEX32DYNAMIC_STATS_FAKE_CHILD_LOG", children_log().string()));
    fs::create_directory(shared());
    fs::permissions(shared(), fs::perms::all | fs::perms::sticky_bit);
    std::ofstream(victim()) << victim_text;
    fs::permissions(victim(), fs::perms::owner_read | fs::perms::owner_write);
    write_result_folder("base", 6, 0.001, 0.00001);
  }

  std::vector<std::unique_ptr<Setting>> settings_;

public:
  // Empties what one attack leaves for the next.
  void reset() const {
    fs::remove_all(shared());
    fs::create_directory(shared());
    fs::permissions(shared(), fs::perms::all | fs::perms::sticky_bit);
    fs::remove(root_ / "out.json");
    fs::remove_all(elsewhere());
    fs::create_directory(elsewhere());
    fs::remove(root_ / "plain");
    fs::remove(starts_log());
    fs::remove(groups_log());
    fs::remove(children_log());
  }
  fs::path root() const { return root_; }
  fs::path shared() const { return root_ / "shared"; }
  fs::path starts_log() const { return root_ / "starts.log"; }
  // The process groups of the runs, each of which left a child behind.
  fs::path groups_log() const { return root_ / "groups.log"; }
  // The processes the runs' children started, and which of them saw its
  // parent end before it (see fake_benchmark.cpp).
  fs::path children_log() const { return root_ / "children.log"; }
  std::size_t starts() const {
    const std::string text = read_file(starts_log());
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  }
  ChildSpec spec(const std::vector<std::string> &arguments) const {
    return stats_spec(arguments);
  }
  ChildResult run(const std::vector<std::string> &arguments) const {
    return stats(arguments);
  }
  // The same for the tests' build of the tool, in which the test chooses
  // the temporary names.
  ChildSpec controlled_spec(const std::vector<std::string> &arguments) const {
    ChildSpec spec = stats_spec(arguments);
    spec.command[launcher.size()] =
        program_path("complex32dynamic-stats_controlled").string();
    return spec;
  }
  // A folder that a link planted in the shared folder leads to.
  fs::path elsewhere() const { return root_ / "elsewhere"; }
  // A file of root's that no other user may read or write.
  fs::path victim() const { return root_ / "victim"; }
  std::string fake() const { return runnable_program("stats_fake_benchmark"); }
};

// Only root may give a file away.
void give_to_other_user(const fs::path &path) {
  if (lchown(path.c_str(), unprivileged_user_id, unprivileged_user_id) != 0)
    throw std::system_error(errno, std::system_category(),
                            "cannot give away " + path.string());
}

// The suffix of the temporary names that the tests' build of the tool
// tries first (see substitutes/chosen_temporary_suffix.cpp): what a
// neighbour would plant had he guessed the shipped tool's random one.
constexpr const char *planted_suffix = "PlantedXyz";

template <typename Plant>
void plant_at_temporary_name(const fs::path &file, Plant plant) {
  fs::path planted = file;
  planted += std::string(".tmp") + planted_suffix;
  plant(planted);
}

// Runs the tests' build of the tool, whose first try at a temporary name
// meets what was planted there.
ChildResult
run_meeting_planted_names(const Hostile &test,
                          const std::vector<std::string> &arguments) {
  const Setting suffix("COMPLEX32DYNAMIC_STATS_TEST_TEMPORARY_SUFFIX",
                       planted_suffix);
  return run_child(test.controlled_spec(arguments), "");
}

// What was planted at the temporary name of the file is still there and
// still another user's: the tool neither wrote through it nor removed it.
void expect_planted_left(const fs::path &file) {
  fs::path planted = file;
  planted += std::string(".tmp") + planted_suffix;
  struct stat status;
  ASSERT_EQ(lstat(planted.c_str(), &status), 0) << planted;
  EXPECT_EQ(status.st_uid, unprivileged_user_id);
  if (S_ISREG(status.st_mode)) {
    EXPECT_EQ(status.st_size, 0);
  }
}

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

// The file is the tool's own, new, and no other user may write it.
void expect_written_by_the_tool(const fs::path &file) {
  struct stat status;
  ASSERT_EQ(lstat(file.c_str(), &status), 0) << file;
  EXPECT_TRUE(S_ISREG(status.st_mode));
  EXPECT_EQ(status.st_uid, geteuid());
  EXPECT_EQ(status.st_nlink, 1u);
  EXPECT_EQ(status.st_mode & 0022, 0u) << "writable by others";
}

void expect_series(const fs::path &file) {
  expect_written_by_the_tool(file);
  EXPECT_EQ(load_series(file.string()).runs.size(), 2u);
}

void expect_picture(const fs::path &file) {
  expect_written_by_the_tool(file);
  EXPECT_THAT(read_file(file), StartsWith("<?xml"));
}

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

struct Attack {
  std::string name;
  // Plants what the attack needs; gives the tool's arguments.
  std::function<std::vector<std::string>(const Hostile &)> plant;
  int exit_code = 0;
  // The tool's one line on standard error, after its name; empty if none.
  std::string message = {};
  // What must hold of the files once the tool has ended.
  std::function<void(const Hostile &)> check = {};
  // Other users' files can be planted by root only.
  bool needs_root = false;
  // How the stand-in benchmark behaves.
  std::string mode = "good";
  // Runs the tool, if not to its end with nothing on its input.
  std::function<ChildResult(const Hostile &, const std::vector<std::string> &)>
      act = {};
  // What must hold of what the tool wrote on standard output.
  std::function<void(const std::string &)> check_output = {};
  // An input at or past the tool's limits, which takes seconds to make and
  // refuse: a suite of its own, which the builds that repeat another's
  // platform leave out by its name.
  bool large = false;
};

// The attack's name in place of its bytes in gtest's messages.
void PrintTo(const Attack &attack, std::ostream *stream) {
  *stream << attack.name;
}

// Control characters reach the screen as text, such as \x1b for ESC.
void expect_no_control_characters(const std::string &text) {
  EXPECT_EQ(std::count_if(text.begin(), text.end(),
                          [](char c) {
                            return (static_cast<unsigned char>(c) < 0x20 &&
                                    c != '\n') ||
                                   c == 0x7f;
                          }),
            0)
      << text;
}

// A series file whose machine and program names carry a terminal's
// commands.
std::string series_with_control_characters() {
  Series series;
  SeriesContext &context = series.context.emplace();
  context.machine.cpu = "\x1b[31mred\x1b[0m";
  context.program_path = std::string("/bin/\0nul\a"
                                     "bell",
                                     14);
  RunFigures figures;
  for (TestFigures &test : figures)
    test = {0.001, 32.768};
  series.runs.assign(3, figures);
  return series_file_text(series);
}

// Writes a series file of six runs from a host that calls itself by the
// name given, as a machine of a fleet that someone else controls may.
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
                                      std::vector<std::string> options = {}) {
  write_series_of_host(test, "host.json", host_name);
  std::vector<std::string> arguments = {"rank"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.insert(arguments.end(), {"host.json", "base"});
  return arguments;
}

// The cells of a markdown table's row: its "|" that no "\" escapes, less
// one.
std::size_t markdown_cells(const std::string &row) {
  std::size_t bars = 0;
  for (std::size_t k = 0; k < row.size(); ++k) {
    if (row[k] == '\\')
      ++k;
    else if (row[k] == '|')
      ++bars;
  }
  return bars - 1;
}

// U+2069, which ends an isolate of the text around it.
constexpr const char *pop_isolate = "\xe2\x81\xa9";
// U+202E, which turns the text after it around.
constexpr const char *right_to_left_override = "\xe2\x80\xae";

// A whole series file of the runs given, written compactly, with the text
// given just after its opening brace.
std::string compact_series(std::size_t runs, const std::string &first = "") {
  std::string text = "{" + first +
                     "\"format_version\":1,\"tool\":{},\"program\":{},"
                     "\"machine\":{},\"settings\":{},\"results\":[";
  const std::string run = "{\"integer\":{\"seconds\":0.001,\"rate\":32.768},"
                          "\"float\":{\"seconds\":0.001,\"rate\":32.768},"
                          "\"dna\":{\"seconds\":0.001,\"rate\":32.768}}";
  text.reserve(text.size() + runs * (run.size() + 1));
  for (std::size_t k = 0; k < runs; ++k) {
    text += k == 0 ? "" : ",";
    text += run;
  }
  return text + "]}\n";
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

#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_sanitizer = true;
#elif defined(__has_feature)
constexpr bool address_sanitizer = __has_feature(address_sanitizer);
#else
constexpr bool address_sanitizer = false;
#endif

// Starts the tool in an address space of 384 MiB, about four times what a
// real series of 100000 runs takes to read: a file within the size cap
// must be refused within it, not by running out of memory. The sanitizer
// reserves terabytes of address space, and an emulator the whole of the
// guest's, so there the tool runs without the cap, for the messages alone.
ChildResult run_in_bounded_memory(const Hostile &test,
                                  const std::vector<std::string> &arguments) {
  ChildSpec spec = test.spec(arguments);
  if (!address_sanitizer && launcher.empty())
    spec.command.insert(
        spec.command.begin(),
        {"prlimit", std::string("--as=") + std::to_string(384u << 20)});
  return run_child(spec, "");
}

// A series file of the few runs of compact_series in which PLACE, such as
// "results" or "machine", holds TEXT as its value.
std::string series_holding(const std::string &place, const std::string &text) {
  std::string series = compact_series(3);
  const std::string member = "\"" + place + "\":";
  const std::size_t start = series.find(member) + member.size();
  const std::size_t end =
      place == "results" ? series.rfind(']') + 1 : series.find('}', start) + 1;
  return series.replace(start, end - start, text);
}

// A link at NAME to the folder elsewhere, of another user if not the
// tool's.
void plant_link_to_elsewhere(const Hostile &test, const fs::path &name,
                             bool of_another_user) {
  fs::create_directory_symlink(test.elsewhere(), name);
  if (!of_another_user)
    return;
  give_to_other_user(test.elsewhere());
  give_to_other_user(name);
}

void expect_nothing_elsewhere(const Hostile &test) {
  EXPECT_TRUE(fs::is_empty(test.elsewhere()));
}

std::vector<std::string> run_arguments(const Hostile &test,
                                       const std::string &output) {
  return {"run", "--runs", "2", "--program", test.fake(), "-o", output};
}

std::vector<std::string> picture_arguments(const std::string &picture) {
  return {"show", "--plot", picture, "base"};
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

// The attacks that run's series alone meets, beside those of attacks_on, and
// every other attack.
std::vector<Attack> other_attacks() {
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
                 load_series((test.root() / "out.json").string());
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
      {.name = "a FIFO given as a series, with nothing writing it",
       .plant =
           [](const Hostile &test) {
             if (mkfifo((test.root() / "fifo").c_str(), 0666) != 0)
               throw std::system_error(errno, std::system_category(), "mkfifo");
             return std::vector<std::string>{"show", "fifo"};
           },
       .exit_code = 2,
       .message = "fifo: not a regular file"},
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
      {.name = "control characters in a series file",
       .plant =
           [](const Hostile &test) {
             std::ofstream(test.root() / "odd.json")
                 << series_with_control_characters();
             return std::vector<std::string>{"show", "odd.json"};
           },
       .check_output =
           [](const std::string &output) {
             expect_no_control_characters(output);
             EXPECT_THAT(output, HasSubstr("\\x1b[31mred\\x1b[0m"));
             EXPECT_THAT(output, HasSubstr("/bin/\\x00nul\\x07bell"));
           }},
      {.name = "a line end and a tab in a host name, in the text report",
       .plant =
           [](const Hostile &test) {
             return rank_of_host(test, "pc\n1  forged  999.9\tx");
           },
       .check_output =
           [](const std::string &output) {
             EXPECT_THAT(output, Not(HasSubstr("\n1  forged")));
             EXPECT_THAT(output, Not(HasSubstr("\t")));
             EXPECT_THAT(output, HasSubstr("pc\\x0a1  forged  999.9\\x09x"));
           }},
      {.name = "a bar and a line end in a host name, in markdown",
       .plant =
           [](const Hostile &test) {
             return rank_of_host(test, "a|b\\|c\nd", {"--format", "markdown"});
           },
       .check_output =
           [](const std::string &output) {
             EXPECT_THAT(output, HasSubstr("a\\|b\\\\\\|c\\x0ad"));
             // Every row of a table has as many cells as its header.
             std::istringstream lines(output);
             std::size_t rows = 0;
             std::size_t header_cells = 0;
             bool in_table = false;
             for (std::string line; std::getline(lines, line);) {
               if (!line.starts_with("|")) {
                 in_table = false;
                 continue;
               }
               ++rows;
               if (!in_table)
                 header_cells = markdown_cells(line);
               in_table = true;
               EXPECT_EQ(markdown_cells(line), header_cells) << line;
             }
             EXPECT_EQ(rows, 16u) << output;
           }},
      {.name = "U+FFFE and U+FFFF in a host name, on the page",
       .plant =
           [](const Hostile &test) {
             return rank_of_host(test, "pc\xef\xbf\xbe\xef\xbf\xbf",
                                 {"--html", "page.html"});
           },
       .check =
           [](const Hostile &test) {
             const std::string page = read_file(test.root() / "page.html");
             for (const char *banned : {"\xef\xbf\xbe", "\xef\xbf\xbf"})
               EXPECT_THAT(page, Not(HasSubstr(banned)));
             EXPECT_THAT(page, HasSubstr("pc\xef\xbf\xbd\xef\xbf\xbd"));
           }},
      {.name = "U+FFFE in a series' file name, in a picture",
       .plant =
           [](const Hostile &test) {
             write_series_of_host(test, "odd\xef\xbf\xbe.json", "odd");
             return std::vector<std::string>{"show", "--plot", "x.svg",
                                             "odd\xef\xbf\xbe.json"};
           },
       .check =
           [](const Hostile &test) {
             const std::string svg = read_file(test.root() / "x.svg");
             EXPECT_THAT(svg, Not(HasSubstr("\xef\xbf\xbe")));
             EXPECT_THAT(svg, HasSubstr("odd\xef\xbf\xbd.json"));
           }},
      {.name = "a right-to-left override in a host name",
       .plant =
           [](const Hostile &test) {
             // Its own U+2069 would end the isolate around it early.
             return rank_of_host(test,
                                 std::string(pop_isolate) +
                                     right_to_left_override + "evil",
                                 {"--html", "page.html"});
           },
       .check =
           [](const Hostile &test) {
             // Shown, not obeyed: each mark of direction written as its
             // code, in the tables, the legends and the pictures' labels.
             const std::string page = read_file(test.root() / "page.html");
             EXPECT_THAT(page, Not(HasSubstr(right_to_left_override)));
             EXPECT_GE(occurrences(page, "<bdi>\\u2069\\u202Eevil</bdi>"), 8u);
             EXPECT_EQ(occurrences(page, "<tspan class=\"name\">\\u2069"
                                         "\\u202Eevil</tspan> (baseline)"),
                       4u);
           },
       .check_output =
           [](const std::string &output) {
             EXPECT_THAT(output, Not(HasSubstr(right_to_left_override)));
             EXPECT_THAT(output, HasSubstr("\\u2069\\u202Eevil = host.json"));
           }},
      {.name = "a million names in a series file",
       .plant =
           [](const Hostile &test) {
             std::string names;
             for (std::size_t k = 0; k < 1000000; ++k)
               names += "\"k" + std::to_string(k) + "\":0,";
             std::ofstream(test.root() / "keys.json")
                 << compact_series(6, names);
             return std::vector<std::string>{"show", "keys.json"};
           },
       .large = true},
      {.name = "a host name of a megabyte",
       .plant =
           [](const Hostile &test) {
             return rank_of_host(test, std::string(1u << 20, 'h'));
           },
       .exit_code = 2,
       .message = "host.json: not a series file: it holds a value longer "
                  "than 65536 bytes"},
      {.name = "more runs in a series than run does",
       .plant =
           [](const Hostile &test) {
             std::ofstream(test.root() / "long.json") << compact_series(100001);
             return std::vector<std::string>{"show", "long.json"};
           },
       .exit_code = 2,
       .message = "long.json: not a series file: results holds more than "
                  "the 100000 runs that run does",
       .large = true},
      // Each of these took gigabytes of memory to refuse, as the parser
      // built what the file held before its shape was checked, or kept
      // every byte read between two values for its message.
      {.name = "a run of brackets nested 64 MiB deep",
       .plant =
           [](const Hostile &test) {
             std::ofstream(test.root() / "nested.json")
                 << series_holding("results", std::string(64u << 20, '['))
                        .substr(0, 64u << 20);
             return std::vector<std::string>{"show", "nested.json"};
           },
       .exit_code = 2,
       .message = "nested.json: not a series file: it holds more than 65536 "
                  "brackets, commas and spaces in a row",
       .act = run_in_bounded_memory,
       .large = true},
      {.name = "white space of 60 MiB before a broken byte",
       .plant =
           [](const Hostile &test) {
             std::ofstream(test.root() / "spaces.json")
                 << "{\"format_version\":1," << std::string(60u << 20, '\n')
                 << "x}";
             return std::vector<std::string>{"show", "spaces.json"};
           },
       .exit_code = 2,
       .message = "spaces.json: not a series file: it holds more than 65536 "
                  "brackets, commas and spaces in a row",
       .act = run_in_bounded_memory,
       .large = true},
      {.name = "a number of 63 MiB",
       .plant =
           [](const Hostile &test) {
             std::ofstream(test.root() / "number.json") << series_holding(
                 "machine", std::string("{\"logical_processors\":") +
                                std::string(63u << 20, '9') + "}");
             return std::vector<std::string>{"show", "number.json"};
           },
       .exit_code = 2,
       .message = "number.json: not a series file: it holds a value longer "
                  "than 65536 bytes",
       .act = run_in_bounded_memory,
       .large = true},
      {.name = "fifteen million arrays where a processor's name belongs",
       .plant =
           [](const Hostile &test) {
             std::string arrays = "[";
             for (std::size_t k = 0; k < (15u << 20) - 1; ++k)
               arrays += "[1],";
             std::ofstream(test.root() / "arrays.json")
                 << series_holding("machine", "{\"cpu\":" + arrays + "[1]]}");
             return std::vector<std::string>{"show", "arrays.json"};
           },
       .exit_code = 2,
       .message = "arrays.json: not a series file: machine.cpu is not a "
                  "string",
       .act = run_in_bounded_memory,
       .large = true},
      {.name = "seven million runs of a member not read",
       .plant =
           [](const Hostile &test) {
             std::string runs = "[";
             for (std::size_t k = 0; k < (7u << 20) - 1; ++k)
               runs += "{\"a\":1},";
             std::ofstream(test.root() / "runs.json")
                 << series_holding("results", runs + "{\"a\":1}]");
             return std::vector<std::string>{"show", "runs.json"};
           },
       .exit_code = 2,
       .message = "runs.json: not a series file: results holds more than the "
                  "100000 runs that run does",
       .act = run_in_bounded_memory,
       .large = true},
      {.name = "a series file of a gigabyte",
       .plant =
           [](const Hostile &test) {
             // Sparse: it takes no room, but would take a gigabyte to read.
             std::ofstream(test.root() / "huge.json") << "{";
             fs::resize_file(test.root() / "huge.json", 1u << 30);
             return std::vector<std::string>{"show", "huge.json"};
           },
       .exit_code = 2,
       .message = "huge.json: not a series file: larger than 64 MiB"},
      {.name = "a folder of more names than a series has runs",
       .plant =
           [](const Hostile &test) {
             // Empty: what counts is that the folder is not listed whole.
             const fs::path runs = test.root() / "runs";
             fs::create_directory(runs);
             for (int file = 0; file <= 100000; ++file)
               std::ofstream(runs / (std::to_string(file) + ".txt"));
             return std::vector<std::string>{"show", "runs"};
           },
       .exit_code = 2,
       .message = "runs: holds more than 100000 names: a folder holds at most "
                  "as many result files as a series holds runs",
       .large = true},
      {.name = "a series cut short, as by an interrupted copy",
       .plant =
           [](const Hostile &test) {
             fs::create_directory(test.root() / "results");
             const std::string whole = compact_series(6);
             std::ofstream(test.root() / "results" / "cut.json")
                 << whole.substr(0, whole.size() / 2);
             write_series_of_host(test, "results/whole.json", "whole");
             return std::vector<std::string>{"rank", "base", "results"};
           },
       // The others are ranked; the status says one was left out.
       .exit_code = 4,
       .message = "left out results/cut.json: not a series file: it ends "
                  "before its end: was the play interrupted?",
       .check_output =
           [](const std::string &output) {
             EXPECT_THAT(output,
                         HasSubstr("left out, not ranked: results/cut.json"));
           }},
      {.name = "a folder of series files with a folder, a FIFO and a link to "
               "itself",
       .plant =
           [](const Hostile &test) {
             const fs::path fleet = test.root() / "fleet";
             fs::create_directories(fleet / "lab");
             write_series_of_host(test, "fleet/pc1.json", "pc1");
             write_series_of_host(test, "fleet/lab/pc7.json", "pc7");
             if (mkfifo((fleet / "fifo").c_str(), 0666) != 0)
               throw std::system_error(errno, std::system_category(), "mkfifo");
             fs::create_symlink("loop", fleet / "loop");
             return std::vector<std::string>{"rank", "base", "fleet"};
           },
       .exit_code = 4,
       .message = "left out fleet/lab: a folder, whose files are read only if "
                  "named\n"
                  "complex32dynamic-stats: left out fleet/fifo: not a regular "
                  "file\n"
                  "complex32dynamic-stats: left out fleet/loop: cannot be "
                  "read: Too many levels of symbolic links",
       .check_output =
           [](const std::string &output) {
             EXPECT_THAT(output, HasSubstr("pc1"));
           }},
      {.name = "control characters in a run's message",
       .plant =
           [](const Hostile &test) { return run_arguments(test, "out.json"); },
       .exit_code = 1,
       .message = "warm-up run 1 of 1 exited with status 3: \\x1b[31mred\\x00",
       .mode = "escape"},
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

// Whether a run's child that leaves its session can come back to the tool:
// only where the tool may be its runs' subreaper. qemu-user refuses the
// call, for the tool as for this test.
bool can_be_subreaper() {
#ifdef __linux__
  int subreaper = 0;
  return prctl(PR_GET_CHILD_SUBREAPER, &subreaper) == 0;
#else
  return false;
#endif
}

class HostileAttack : public Hostile,
                      public testing::WithParamInterface<Attack> {};

TEST_P(HostileAttack,
       NothingIsWrittenThroughAPlantedNameAndNothingOutlivesARun) {
  const Attack &attack = GetParam();
  if (attack.needs_root && geteuid() != 0)
    GTEST_SKIP() << "not root, cannot plant files of another user";
  if (attack.mode == "escape group" && !can_be_subreaper())
    GTEST_SKIP() << "this system refuses PR_GET_CHILD_SUBREAPER";
  reset();
  const FakeMode mode(attack.mode);

  const std::vector<std::string> arguments = attack.plant(*this);
  const ChildResult result =
      attack.act ? attack.act(*this, arguments) : stats(arguments);

  EXPECT_EQ(result.exit_code, attack.exit_code);
  // A series written whole ends with one line that says where it went.
  if (attack.message.empty() && result.exit_code == 0 &&
      arguments.front() == "run")
    EXPECT_THAT(result.error, HasSubstr(" written to "));
  else
    EXPECT_EQ(result.error,
              attack.message.empty()
                  ? ""
                  : "complex32dynamic-stats: " + attack.message + "\n");
  if (attack.check)
    attack.check(*this);
  if (attack.check_output)
    attack.check_output(result.output);
}

// Each attack's name, in the letters and digits a test's name may hold.
std::string name_of(const testing::TestParamInfo<Attack> &info) {
  std::string name;
  for (const char c : info.param.name)
    name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
  return name;
}

std::vector<Attack> attacks_of_size(bool large) {
  std::vector<Attack> all = attacks_on(series_file);
  for (std::vector<Attack> more : {attacks_on(picture_file), other_attacks()})
    all.insert(all.end(), more.begin(), more.end());
  std::vector<Attack> chosen;
  for (const Attack &attack : all)
    if (attack.large == large)
      chosen.push_back(attack);
  return chosen;
}

INSTANTIATE_TEST_SUITE_P(Attacks, HostileAttack,
                         testing::ValuesIn(attacks_of_size(false)), name_of);
INSTANTIATE_TEST_SUITE_P(LargeInputs, HostileAttack,
                         testing::ValuesIn(attacks_of_size(true)), name_of);

#endif

} // namespace

} // namespace complex32dynamic_stats
