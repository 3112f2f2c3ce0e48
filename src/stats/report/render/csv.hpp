#pragma once

// Any document as one CSV table: the rows of all its sections' tables, each
// figure exact, a column naming the section where there are several.

#include "report/document.hpp"

#include <string>

namespace complex32dynamic_stats {

std::string csv_format(const Document &document);

// The fields a column gives a flat row: its key, after its group's, or
// two for an interval.
std::vector<std::string> flat_keys(const Column &column);

// An exact value as a field of text: a figure in its shortest exact form,
// yes or no, and nothing where nothing is known.
std::string field_text(const Exact &value);

} // namespace complex32dynamic_stats
