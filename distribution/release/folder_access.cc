/*
 * Walks a relative path one part at a time with openat, never following links, and can make
 * missing folders on the way. It then reads or creates single files inside the folder it reached.
 * Every descriptor is opened close-on-exec, and each failure leaves errno set for the caller.
 */
#include "distribution/release/folder_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace release {

namespace {

// Only folders and plain files are opened, without waiting: no open is interrupted.
int open_at(int folder, const std::string& name, int flags, mode_t mode = 0) {
  return ::openat(folder, name.c_str(), flags | O_CLOEXEC, mode);
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    // An interrupted write is retried. A write of zero bytes counts as a failure, so the loop
    // cannot spin.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

UniqueFd open_folder(int parent, const std::string& name) {
  return UniqueFd(open_at(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW));
}

ReachedPath reach(int root, std::string_view path, std::vector<std::string>* made) {
  ReachedPath reached;
  // Starts from a fresh descriptor of root, so the caller's descriptor is never moved or closed.
  reached.folder = UniqueFd(open_at(root, ".", O_RDONLY | O_DIRECTORY));
  if (reached.folder.get() < 0) {
    reached.error = errno;
    return reached;
  }
  for (;;) {
    const std::size_t slash = path.find('/');
    const std::string part(path.substr(0, slash));
    // The last part is never opened here, and an empty path gives an empty leaf.
    if (slash == std::string_view::npos) {
      reached.leaf = part;
      return reached;
    }
    // blocking grows before the open, so on failure it names the part that failed. For "a/b/c" it
    // is "a", then "a/b".
    reached.blocking += reached.blocking.empty() ? part : "/" + part;
    UniqueFd next = open_folder(reached.folder.get(), part);
    // A folder is made only when it is missing and made is given. Its mode 0777 is then narrowed
    // by the umask, and the new folder is opened again through the same open that follows no link.
    if (next.get() < 0 && errno == ENOENT && made != nullptr &&
        ::mkdirat(reached.folder.get(), part.c_str(), 0777) == 0) {
      made->push_back(reached.blocking);
      next = open_folder(reached.folder.get(), part);
    }
    if (next.get() < 0) {
      reached.error = errno;
      reached.folder = UniqueFd();
      return reached;
    }
    reached.folder = std::move(next);
    path.remove_prefix(slash + 1);
  }
}

bool read_plain_file(int folder, const std::string& name, std::string& bytes) {
  const UniqueFd fd(open_at(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK));
  if (fd.get() < 0) return false;
  struct stat status;
  if (::fstat(fd.get(), &status) != 0) return false;
  if (!S_ISREG(status.st_mode)) {
    errno = EINVAL;
    return false;
  }
  // The largest possible limit means that no size is refused.
  return read_rest(fd.get(), bytes, static_cast<std::uint64_t>(-1));
}

bool read_rest(int fd, std::string& bytes, std::uint64_t limit) {
  bytes.clear();
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(got));
    // The check comes after each append, so a file of exactly limit bytes is accepted.
    if (bytes.size() > limit) {
      errno = EFBIG;
      return false;
    }
  }
}

bool write_new_file(int folder, const std::string& name, std::string_view bytes, bool executable) {
  const mode_t mode = executable ? 0755 : 0644;
  const int fd = open_at(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
  if (fd < 0) return false;
  // Closed here rather than by a handle: a write that fails only at the close must be seen.
  const bool written = write_all(fd, bytes);
  int error = errno;
  const bool closed = ::close(fd) == 0;
  if (written && closed) return true;
  if (written) error = errno;  // the close's
  ::unlinkat(folder, name.c_str(), 0);
  errno = error;
  return false;
}

}  // namespace release
