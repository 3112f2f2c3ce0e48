#pragma once

// What the pictures of compare and of rank's page share, so that a reader
// who knows one reads the other: the base of a comparison (compare's BASE,
// the ranking's baseline) in one colour, what is measured against it in
// another, and the same words for the same marks.

namespace complex32dynamic_stats {

inline constexpr const char *base_colour = "#1f5fa8";
inline constexpr const char *candidate_colour = "#c0392b";
// Where a picture shows many machines against one baseline, each band says
// its verdict by its colour: slower in the colour of what is measured
// against the base, faster in green, no clear difference in grey.
inline constexpr const char *slower_colour = candidate_colour;
inline constexpr const char *faster_colour = "#2e7d32";
inline constexpr const char *same_colour = "#7a7a7a";

inline constexpr const char *median_mark_words = "Black bar: the median.";
inline constexpr const char *median_band_words =
    "Band: the 95 % confidence interval of the median, not the spread of the "
    "runs.";

} // namespace complex32dynamic_stats
