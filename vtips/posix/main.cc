// The program's entry on POSIX systems.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "vtips/command_line.h"

namespace {

// A closed standard descriptor would be taken by the next file opened, and
// messages meant for standard error would be written into that file: each
// closed one is opened on /dev/null first. False when that is impossible.
bool open_closed_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is fd itself: those below it are open by now.
    if (open("/dev/null", O_RDWR) != fd) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!open_closed_standard_descriptors()) return 1;
  // Past a file size limit, a write should fail with EFBIG and be reported, not kill the tool.
  std::signal(SIGXFSZ, SIG_IGN);
  return vtips::vtips_main(argc, argv);
}
