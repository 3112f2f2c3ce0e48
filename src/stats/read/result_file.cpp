/*
 * Turns the text of one benchmark result file into its figures, or throws an InputError naming the
 * file and, where one is at fault, the line. parse_result_file first refuses text by size,
 * encoding, control characters and line count, then hands the lines to a ResultFileReader. One
 * running line number walks the opening, then a heading, a seconds line and a rate line for each
 * test. The line count must be checked before the reader is used, since the reader indexes its
 * lines unchecked.
 */
#include "read/result_file.hpp"

#include "errors/input_error.hpp"
#include "text/lines.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <vector>

namespace complex32dynamic_stats {

namespace {

using complex32dynamic::FigureLine;
using complex32dynamic::result_line_count;

// The same index picks a section's heading and its place in RunFigures, so a test added to only
// one of them stops the build here.
static_assert(complex32dynamic::section_titles.size() ==
              std::tuple_size_v<RunFigures>);

// A result file is under 500 bytes; anything far larger is something else,
// and is not read whole into lines.
constexpr std::size_t largest_result_file = 4096;

// UTF-16, as PowerShell 5's ">" and Notepad's "Unicode" save text: a byte
// order mark, or a zero byte beside each letter of the banner.
bool is_utf16(std::string_view text) {
  if (text.starts_with("\xff\xfe") || text.starts_with("\xfe\xff"))
    return true;
  // Without a mark, a zero byte in each of the first two pairs tells: "co" is 63 00 6f 00 in one
  // byte order, 00 63 00 6f in the other.
  return text.size() >= 4 && (text[1] == '\0' || text[0] == '\0') &&
         (text[3] == '\0' || text[2] == '\0');
}

// A tab is refused like other control characters, while bytes from 0x80 up pass. Without the cast
// those bytes would be negative where char is signed, and so count as below 0x20.
bool is_text(std::string_view line) {
  for (char c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      return false;
  return true;
}

// The text quoted in a message, short enough for one line.
std::string quoted(std::string_view text) {
  constexpr std::size_t longest = 40;
  if (text.size() > longest)
    return '"' + std::string(text.substr(0, longest)) + "...\"";
  return '"' + std::string(text) + '"';
}

// A line without a figure, as a message names what belongs there.
std::string description_of(std::string_view line) {
  if (line.empty())
    return "an empty line";
  if (line == complex32dynamic::banner)
    return "the benchmark's banner";
  return "the test's title";
}

class ResultFileReader {
public:
  ResultFileReader(std::vector<std::string_view> lines,
                   const std::string &file_name)
      : lines_(std::move(lines)), file_name_(file_name) {}

  void expect_line(std::size_t number, std::string_view expected) const {
    if (line(number) != expected)
      fail(number, "expected " + description_of(expected) + ", found " +
                       quoted(line(number)));
  }

  double read_figure(std::size_t number, FigureLine figure_line,
                     const char *what) const {
    const std::string_view prefix = figure_line.prefix;
    const std::string_view suffix = figure_line.suffix;
    const std::string_view text = line(number);
    // The length test keeps prefix and suffix from sharing characters: with prefix "a " and suffix
    // " b", the text "a b" passes the other two tests, and the subtraction below would wrap round
    // to a huge length.
    if (!text.starts_with(prefix) || !text.ends_with(suffix) ||
        text.size() < prefix.size() + suffix.size())
      fail(number, std::string("expected the line \"") + std::string(prefix) +
                       "<" + what + ">" + std::string(suffix) + "\", found " +
                       quoted(text));
    const std::string_view figure =
        text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
    double value = 0;
    const auto [end, error] =
        std::from_chars(figure.data(), figure.data() + figure.size(), value);
    // from_chars stops at the first character it cannot use, so the end is compared too: "1.5x" is
    // garbled, not 1.5. It does read "inf" and "nan", which the next check turns away.
    if (error != std::errc() || end != figure.data() + figure.size())
      fail(number, std::string("garbled ") + what + " " + quoted(figure));
    if (!std::isfinite(value) || value <= 0)
      fail(number, std::string("unusable ") + what + " " + quoted(figure) +
                       ": the clock did not advance or the file was edited");
    if (!is_possible_figure(value))
      fail(number, std::string("unusable ") + what + " " + quoted(figure) +
                       ": beyond what a machine can give (1e-9 to 1e9); the "
                       "file was edited");
    return value;
  }

  [[noreturn]] void fail(std::size_t number, const std::string &what) const {
    throw InputError(file_name_, number, what);
  }

private:
  std::string_view line(std::size_t number) const { return lines_[number - 1]; }

  // These views point into the text given to parse_result_file, which has to outlive the reader,
  // as does the name below.
  std::vector<std::string_view> lines_;
  const std::string &file_name_;
};

} // namespace

RunFigures parse_result_file(std::string_view text,
                             const std::string &file_name) {
  if (text.size() > largest_result_file)
    throw InputError(file_name, "not a result file: larger than " +
                                    std::to_string(largest_result_file) +
                                    " bytes, far more than one holds");
  // Asked before the control character check, which would stop at the zero bytes and say only that
  // this is not a text file.
  if (is_utf16(text))
    throw InputError(file_name,
                     "not a result file as the benchmark writes it: it is "
                     "UTF-16 text, as PowerShell 5's > saves it; use the "
                     "benchmark's own file, or save it as UTF-8 "
                     "(Out-File -Encoding utf8)");
  std::vector<std::string_view> lines =
      split_lines(without_byte_order_mark(text));
  for (std::size_t k = 0; k < lines.size(); ++k)
    if (!is_text(lines[k]))
      throw InputError(file_name, k + 1, "not a result file: not a text file");
  if (lines.size() != result_line_count)
    throw InputError(file_name,
                     "not a result file: " + std::to_string(lines.size()) +
                         (lines.size() == 1 ? " line" : " lines") +
                         " instead of " + std::to_string(result_line_count));

  const ResultFileReader reader(std::move(lines), file_name);
  std::size_t number = 1;
  for (std::string_view line : complex32dynamic::file_opening)
    reader.expect_line(number++, line);
  RunFigures figures;
  for (std::size_t test = 0; test < figures.size(); ++test) {
    for (std::string_view line : complex32dynamic::section_heading(test))
      reader.expect_line(number++, line);
    const std::size_t seconds_number = number++;
    const std::size_t rate_number = number++;
    TestFigures &test_figures = figures[test];
    test_figures.seconds = reader.read_figure(
        seconds_number, complex32dynamic::seconds_line, "seconds");
    test_figures.rate =
        reader.read_figure(rate_number, complex32dynamic::rate_line, "rate");
    // Both line numbers were taken before reading, so the rate's own line can be named here.
    if (!rate_agrees_with_seconds(test_figures))
      reader.fail(rate_number, "the rate disagrees with the seconds above it");
  }
  return figures;
}

} // namespace complex32dynamic_stats
