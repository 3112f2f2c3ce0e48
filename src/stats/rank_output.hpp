#pragma once

// The ranking of machines as text, markdown, csv or json.

#include "rank.hpp"
#include "tables.hpp"

#include <string>

std::string rank_output(const RankReport &report, Format format);
