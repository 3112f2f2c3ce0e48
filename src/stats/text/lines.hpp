#pragma once

// The lines of a text file that a person may have saved with an editor: a
// result file, a list of machines or of nodes.

#include <string_view>
#include <vector>

namespace complex32dynamic_stats {

// The text after the UTF-8 byte-order mark that Notepad and other editors
// put first, if it has one.
std::string_view without_byte_order_mark(std::string_view text);

// Lines end in LF, or CR LF as Windows writes them; the last line may lack
// its end. What a person's editor adds is let go: spaces and tabs at the
// end of a line, and empty lines after the last. Line k + 1 of the file is
// element k.
std::vector<std::string_view> split_lines(std::string_view text);

} // namespace complex32dynamic_stats
