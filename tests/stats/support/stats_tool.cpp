/*
 * Gives each test a scratch folder, fills it with result files and runs the tool there as a child
 * process. SetUp makes the folder that all the other methods of the fixture work in, and TearDown
 * deletes it with everything written to it. Commands are built from the shared launcher, which
 * must be filled before the first test runs, followed by the program and its arguments.
 */
#include "stats_tool.hpp"

#include "support/report.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace test_support {

namespace fs = std::filesystem;

using testing::HasSubstr;
using testing::StartsWith;

std::vector<std::string> launcher;

// The name is kept as a pointer, so it must outlive the object; string literals do.
Setting::Setting(const char *name, const std::string &value) : name_(name) {
  const char *earlier = std::getenv(name);
  // The earlier value is copied before set, because changing the environment may invalidate what
  // getenv returned.
  if (earlier != nullptr)
    earlier_ = earlier;
  set(value.c_str());
}

// Settings of the same variable must end in reverse order of their making, or an older value comes
// back too early.
Setting::~Setting() { set(earlier_ ? earlier_->c_str() : nullptr); }

void Setting::set(const char *value) const {
#ifdef _WIN32
  // On Windows an empty value removes the variable.
  _putenv_s(name_, value == nullptr ? "" : value);
#else
  if (value == nullptr)
    unsetenv(name_);
  else
    setenv(name_, value, 1);
#endif
}

bool temporary_file_beside(const fs::path &folder, const std::string &name) {
  for (const auto &entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with(name + "."))
      return true;
  return false;
}

std::size_t occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + 1))
    ++count;
  return count;
}

std::string result_file_with(double integer, double floating, double dna) {
  return result_file_text(
      {figures_taking(integer), figures_taking(floating), figures_taking(dna)});
}

void StatsTool::SetUp() {
  root_ = create_scratch_directory();
  fs::create_directory(root_ / ".io");
}

void StatsTool::TearDown() { fs::remove_all(root_); }

ChildSpec
StatsTool::stats_spec(const std::vector<std::string> &arguments) const {
  ChildSpec spec{launcher, root_, root_ / ".io"};
  // The program must come straight after the launcher's words: Hostile::controlled_spec replaces
  // the element at launcher.size().
  spec.command.push_back(program_path("complex32dynamic-stats").string());
  spec.command.insert(spec.command.end(), arguments.begin(), arguments.end());
  return spec;
}

ChildResult StatsTool::stats(const std::vector<std::string> &arguments) const {
  return run_child(stats_spec(arguments), "");
}

void StatsTool::expect_refused(const std::vector<std::string> &arguments,
                               const std::string &message) const {
  SCOPED_TRACE(message);
  const ChildResult result = stats(arguments);
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.output, "") << "no partial table";
  EXPECT_THAT(result.error, StartsWith("complex32dynamic-stats: "));
  EXPECT_THAT(result.error, HasSubstr(message));
  EXPECT_EQ(std::count(result.error.begin(), result.error.end(), '\n'), 1)
      << result.error;
}

void StatsTool::write(const std::string &relative_path,
                      const std::string &text) const {
  const fs::path path = root_ / relative_path;
  fs::create_directories(path.parent_path());
  // Binary mode keeps Windows from turning line feeds into pairs, and the temporary stream closes
  // the file at the end of the statement.
  std::ofstream(path, std::ios::binary) << text;
}

std::string StatsTool::read(const std::string &relative_path) const {
  return read_file(root_ / relative_path);
}

void StatsTool::write_result_folder(const std::string &name, std::size_t runs,
                                    double first, double step) const {
  for (std::size_t run = 0; run < runs; ++run) {
    // With first 0.001 and step 0.00001, run 11 takes 0.00111 s for integer, 0.00222 s for float
    // and 0.000555 s for dna.
    const double seconds = first + step * static_cast<double>(run);
    write(name + "/run" + std::to_string(run) + ".txt",
          result_file_with(seconds, 2 * seconds, seconds / 2));
  }
}

std::string StatsTool::runnable_program(const std::string &name) const {
  const std::string program = program_path(name).string();
  if (launcher.empty())
    return program;
  const fs::path script = root_ / (name + ".sh");
  // exec puts the launcher in the shell's place, so signals and the exit status belong to the
  // program's own process. Words are put in single quotes and must hold none themselves.
  std::string command = "exec";
  for (const std::string &word : launcher)
    command += " '" + word + "'";
  write(script.filename().string(),
        "#!/bin/sh\n" + command + " '" + program + "' \"$@\"\n");
  // A file written through a stream is not executable; add keeps the permissions it already has.
  fs::permissions(script, fs::perms::owner_exec, fs::perm_options::add);
  return script.string();
}

} // namespace test_support
