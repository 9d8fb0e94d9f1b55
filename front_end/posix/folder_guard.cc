// The folder checks over POSIX: inodes through stat, the lock through flock.
#include "front_end/core/folder_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "front_end/core/cp437.h"

namespace front_end {

namespace {

// The file's identity, following links; false when the name leads nowhere.
bool identify(std::string_view name, struct stat& status) {
  const std::string path = utf8_from_cp437(name);
  return !path.empty() && ::stat(path.c_str(), &status) == 0;
}

}  // namespace

bool is_same_file(std::string_view first, std::string_view second) {
  struct stat first_status {};
  struct stat second_status {};
  return identify(first, first_status) && identify(second, second_status) &&
         first_status.st_dev == second_status.st_dev && first_status.st_ino == second_status.st_ino;
}

bool name_exists(std::string_view name) {
  const std::string path = utf8_from_cp437(name);
  struct stat status {};
  return !path.empty() && ::lstat(path.c_str(), &status) == 0;
}

ExclusiveLock::ExclusiveLock(std::string_view name) {
  const std::string path = utf8_from_cp437(name);
  if (path.empty()) return;
  // flock needs no write access, so a read-only image in a read-only folder can be locked; a
  // file that may only be written is opened for writing. Without O_NONBLOCK a FIFO would hang.
  int fd = -1;
  for (int access : {O_RDONLY, O_WRONLY}) {
    do {
      fd = ::open(path.c_str(), access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) break;
  }
  if (fd < 0) return;
  // flock, not fcntl: an fcntl lock would go with the first close of any descriptor of the
  // file, and the action opens and closes the image while it holds the lock.
  int locked = -1;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    ::close(fd);
    return;
  }
  handle_ = fd;
}

ExclusiveLock::~ExclusiveLock() {
  if (held()) ::close(static_cast<int>(handle_));  // closing the last descriptor unlocks
}

}  // namespace front_end
