// For a build of the tool that a test can signal while its temporary file
// exists. Where COMPLEX32DYNAMIC_STATS_TEST_HELD_FLUSH names a file, the
// first flush of a file, which comes once the temporary file is written and
// before it is renamed, creates that file to say it waits, and waits for one
// of the signals that end the tool; then it flushes as the library does.

#include <csignal>
#include <cstdlib>
#include <initializer_list>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

// The C library names its parameter with a name reserved to it.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int fsync(int descriptor) {
  static bool held = false;
  const char *announcement =
      std::getenv("COMPLEX32DYNAMIC_STATS_TEST_HELD_FLUSH");
  if (!held && announcement != nullptr) {
    held = true;
    // Blocked before the file says so, so that a signal sent at once waits
    // for the suspension instead of coming before it.
    sigset_t ending;
    sigset_t earlier;
    sigemptyset(&ending);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
      sigaddset(&ending, signal);
    sigprocmask(SIG_BLOCK, &ending, &earlier);
    const int said = open(announcement, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (said >= 0)
      close(said);
    sigsuspend(&earlier);
    sigprocmask(SIG_SETMASK, &earlier, nullptr);
  }
  return static_cast<int>(syscall(SYS_fsync, descriptor));
}
