#pragma once

namespace complex32dynamic {

// Makes sure that standard input, output and error are open, on /dev/null
// where one was closed, before the program opens anything: a file opened
// with one of their numbers would receive what is meant for the console.
// Nothing to do on Windows, whose C runtime opens them itself.
void open_standard_streams();

} // namespace complex32dynamic
