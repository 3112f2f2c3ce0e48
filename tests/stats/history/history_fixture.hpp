#pragma once

// A scratch folder for the history's tests, series files written into it,
// and what a test reads of a history file behind the tool's back.

#include "model/series.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace history_test {

// The series files the tool would write: every field of the context known
// and distinct, the runs' seconds growing from FIRST by STEP.
complex32dynamic_stats::Series
made_series(const std::string &machine, const std::string &date,
            std::size_t runs, double first = 0.001, double step = 0.00001);

// Expects the two series to be equal field by field and run by run, bit
// for bit.
void expect_same_series(const complex32dynamic_stats::Series &expected,
                        const complex32dynamic_stats::Series &found);

// The first integer that a statement gives, read from the file with
// SQLite directly; throws std::runtime_error if it cannot.
std::int64_t query_integer(const std::filesystem::path &file,
                           const std::string &sql);

std::string query_text(const std::filesystem::path &file,
                       const std::string &sql);

// Runs statements on the file with SQLite directly.
void execute_sql(const std::filesystem::path &file, const std::string &sql);

class HistoryTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the series as a series file under the scratch folder; gives its
  // path.
  std::string write_series(const std::string &relative_path,
                           const complex32dynamic_stats::Series &series) const;
  void write(const std::string &relative_path, const std::string &text) const;
  std::string path_of(const std::string &relative_path) const;

  std::filesystem::path root_;
};

} // namespace history_test
