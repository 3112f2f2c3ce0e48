#pragma once

// How the page lays out what a series records of its context: which field
// has a line of its own under its label, which follows the one before it on
// that line (a system and its version), and which the page leaves out
// because it says it otherwise.

#include "read/context_fields.hpp"

#include <string>

namespace complex32dynamic_stats {

enum class PageLine { own, joined, none };

struct PageField {
  PageLine line = PageLine::own;
  // Its name on the page, where it has a line of its own.
  std::string label;
};

// How the page shows the field; one it does not know of has a line of its
// own, labelled by its report key.
PageField page_field(const ContextField &field);

// The value as the page writes it; empty if unknown.
std::string value_text(const FieldValue &value);

} // namespace complex32dynamic_stats
