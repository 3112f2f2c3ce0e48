#pragma once

// The words every report shares, whatever its verb or format: the unit of
// the figures, verdicts, counts, a median's interval and what its mark
// means, and a series' warnings. Each is prose, each name in it marked
// (marked_name) for the format to write in its own style.

#include "analyse/analysis.hpp"
#include "analyse/statistics.hpp"
#include "report/document.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace complex32dynamic_stats {

inline constexpr const char *unit_line =
    "Figures: \"It is\", M Executions/Secs (higher is faster); interval: "
    "95 % confidence interval of the median.";

// What a note says of series that do not record their origin.
inline constexpr const char *unknown_origin_text =
    "a folder of result files does not say which program or machine ran it";

const char *verdict_text(Verdict verdict);

// "1 machine", "12 machines".
std::string count_text(std::size_t count, const std::string &one,
                       const std::string &many);

// A program's SHA-256 as the notes give it: its first 12 digits.
Prose short_sha256_text(const std::string &sha256);

// A summary's interval, marked with "*" where too few runs make it less
// than a 95 % interval.
std::string median_interval_text(const Summary &summary);
// A line for each count of runs too small for a 95 % interval among the
// summaries: what its marked interval is instead.
std::vector<std::string>
coverage_notes(const std::vector<const Summary *> &summaries);

// A warning, without the series' name, which the reader puts before it.
Prose warning_text(const Warning &warning);
// A series' warnings, one text each.
std::vector<Prose> warning_texts(const SeriesReport &report);
// The same, with the tests whose intervals are too wide in one text when
// there are more than one, for a line per machine.
std::vector<Prose> merged_warning_texts(const SeriesReport &report);

} // namespace complex32dynamic_stats
