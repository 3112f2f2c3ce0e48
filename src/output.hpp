#pragma once

#include <cstdio>
#include <string_view>

// One destination of the report: the console or the result file.
struct Output {
  // Null once the destination is lost; later lines are dropped.
  std::FILE *stream;
  // The file named in error messages; null for the console, whose errors
  // are ignored so that a closed or full console never stops a run.
  const char *file_name;
};

Output console_output();

// Creates or truncates the file in text mode. If that fails, says so on
// standard error and returns an output that drops every line.
Output create_file_output(const char *file_name);

// Writes the text and a newline in one write and flushes it, so that the
// line is visible whole before the run goes on. The first error on a file
// is reported on standard error, and the file is given up.
void write_line(Output &output, std::string_view text);

void close_output(Output &output);
