#pragma once

// Runs complex32dynamic-stats as a user would, in a scratch folder that
// holds its inputs and outputs.

#include "support/report.hpp"
#include "support/subprocess.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// Sets an environment variable, which the tool and its runs inherit, for
// the rest of a test.
class Setting {
public:
  Setting(const char *name, const std::string &value);
  ~Setting();
  Setting(const Setting &) = delete;
  Setting &operator=(const Setting &) = delete;

private:
  // Null removes the variable.
  void set(const char *value) const;

  const char *name_;
  std::optional<std::string> earlier_;
};

// Sets how the stand-in benchmark behaves (see fake_benchmark.cpp).
class FakeMode : public Setting {
public:
  explicit FakeMode(const std::string &mode)
      : Setting("COMPLEX32DYNAMIC_STATS_FAKE", mode) {}
};

// What runs a program of this build: nothing, or the emulator.
extern std::vector<std::string> launcher;

// The text of a result file whose three tests took these seconds.
std::string result_file_with(double integer, double floating, double dna);

// Whether the tool left a file beside NAME in the folder, as it writes one
// before renaming it to NAME.
bool temporary_file_beside(const std::filesystem::path &folder,
                           const std::string &name);

// How many times the part stands in the text, such as a picture's dots.
std::size_t occurrences(std::string_view text, std::string_view part);

class StatsTool : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the tool with these arguments in the scratch folder.
  ChildResult stats(const std::vector<std::string> &arguments) const;
  // Runs the tool with arguments it must refuse: status 2, nothing on
  // standard output, and one line on standard error, after the tool's
  // name, that holds the message.
  void expect_refused(const std::vector<std::string> &arguments,
                      const std::string &message) const;
  // The same, for a test that starts the tool and waits for it itself.
  ChildSpec stats_spec(const std::vector<std::string> &arguments) const;
  void write(const std::string &relative_path, const std::string &text) const;
  std::string read(const std::string &relative_path) const;
  // A folder of result files, seconds growing by step from first.
  void write_result_folder(const std::string &name, std::size_t runs,
                           double first, double step) const;
  // A program of this build that the tool can start by itself: under an
  // emulator, a script that starts it there.
  std::string runnable_program(const std::string &name) const;

  std::filesystem::path root_;
};

} // namespace test_support
