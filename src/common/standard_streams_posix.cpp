#include "standard_streams.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace complex32dynamic {

void open_standard_streams() {
  for (int stream = 0; stream <= 2; ++stream) {
    if (fcntl(stream, F_GETFD) != -1 || errno != EBADF)
      continue;
    // The lowest free number: the one just found closed. Where /dev/null
    // is missing, as in a bare chroot, the number stays free.
    [[maybe_unused]] const int descriptor = open("/dev/null", O_RDWR);
  }
}

} // namespace complex32dynamic
