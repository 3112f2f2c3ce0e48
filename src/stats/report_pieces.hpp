#pragma once

// What the reports of show, compare and rank are made of: figures as text,
// tables laid out for each format, lines wrapped for a terminal, and the
// JSON of a summary and of a series' context.

#include "analysis.hpp"
#include "series.hpp"
#include "statistics.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace complex32dynamic_stats {

using Row = std::vector<std::string>;

struct Table {
  Row header;
  std::vector<Row> rows;
};

inline constexpr const char *unit_line =
    "Figures: \"It is\", M Executions/Secs (higher is faster); interval: "
    "95 % confidence interval of the median.";

// Four significant digits.
std::string rounded(double value);
std::string fixed(double value, int decimals);
// "[low, high]".
std::string bracketed(const std::string &low, const std::string &high);
std::string interval_text(const Interval &interval);
// A summary's interval, marked with "*" where too few runs make it less
// than a 95 % interval.
std::string median_interval_text(const Summary &summary);
// A line for each count of runs too small for a 95 % interval among the
// summaries: what its marked interval is instead.
std::vector<std::string>
coverage_notes(const std::vector<const Summary *> &summaries);
// A bound of a ratio's interval with three decimals, or as many more as it
// takes to show on which side of 1 it lies.
std::string ratio_bound_text(double bound);
std::string ratio_interval_text(const Interval &interval);

// Aligned columns: the first and the left_aligned ones hold words, the
// others figures.
std::string text_table(const Table &table,
                       const std::vector<bool> &left_aligned = {});
// The line broken to fit 80 columns, with a line end.
std::string wrapped(std::string_view line);
std::string markdown_table(const Table &table);
std::string csv_table(const Table &table);
// Each line after the heading, as is or wrapped.
std::string list_lines(const char *heading,
                       const std::vector<std::string> &lines);
std::string wrapped_lines(const char *heading,
                          const std::vector<std::string> &lines);

std::vector<std::string> named_warnings(const SeriesReport &report,
                                        const std::string &name);

// Where a series came from, wrapped: its runs and date, its program and
// its machine, unless it is that of the series before.
std::string origin_text(const std::string &label, const Series &series,
                        const Series *before = nullptr);

nlohmann::ordered_json summary_json(const Summary &summary);
// null for a folder of result files.
nlohmann::ordered_json context_json(const Series &series);

} // namespace complex32dynamic_stats
