// Linked into every GoogleTest program of a Windows build. Its standard
// output is a text stream there, which would end each line of the list of
// cases with CR LF, and ctest, which reads that list to register each case,
// takes the CR for part of the name; in binary mode a line ends with LF.

#ifdef _WIN32

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace {

[[maybe_unused]] const int earlier_mode = _setmode(_fileno(stdout), _O_BINARY);

} // namespace

#endif
