#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace complex32dynamic {

// One destination of the report: the console or the result file.
struct Output {
  // The console's stream stays whatever happens to it. A file's is null once
  // the file is lost, and later lines are dropped.
  std::FILE *stream;
  // The file named in error messages; null for the console, whose errors
  // are ignored so that a closed or full console never stops a run.
  const char *file_name;
  // The message that reported the loss of the file, kept to be repeated at
  // the end of the run; empty while nothing was lost.
  std::string loss_message;
};

// Makes a failed write come back to write_line as an error instead of
// ending the program with a signal, where the system sends one: for a
// console that went away, or a file that reached the size limit.
void ignore_write_signals();

Output console_output();

// Creates or truncates the file in text mode. If that fails, says so on
// standard error and returns an output that drops every line.
//
// Opening never blocks: a FIFO without a reader is a file that cannot be
// created. On POSIX systems, in a shared folder (sticky and world-writable,
// such as /tmp) the file is refused where another user could have planted
// it: a link that neither the user nor the folder's owner owns is not
// followed, and an existing file of such another user, or one with a second
// name, is not opened. Links are followed one at a time, and the rules hold
// at every link of a chain that lies in a shared folder, at every link of
// the folders on the way to each target, and for the file at its end.
Output create_file_output(const char *file_name);

// Writes the text and a newline in one write and flushes it, so that the
// line is visible whole before the run goes on. The first error on a file
// is reported on standard error, and the file is given up.
void write_line(Output &output, std::string_view text);

// Repeats on standard error the message that reported a lost file, so that
// it stays in sight at the end of the run.
void repeat_loss_message(const Output &output);

void close_output(Output &output);

} // namespace complex32dynamic
