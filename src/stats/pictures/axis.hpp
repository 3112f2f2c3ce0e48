#pragma once

// The axis of a picture: where its ticks fall and how they read.

#include <string>

namespace complex32dynamic_stats {

// 1, 2 or 5 times a power of ten, giving about five ticks over the span.
double tick_step(double span);

// A tick's value with the decimals its step needs.
std::string tick_label(double value, double step);

} // namespace complex32dynamic_stats
