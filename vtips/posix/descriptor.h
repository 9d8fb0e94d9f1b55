// Descriptors owned by RAII handles, and what the POSIX file code makes of them.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace vtips {

/// Closes a descriptor when it goes away, unless released.
class Descriptor {
 public:
  /// Owns fd, or nothing when it is negative.
  explicit Descriptor(int fd) : fd_(fd) {}
  /// Closes the descriptor, keeping errno.
  ~Descriptor() {
    if (fd_ >= 0) {
      const int saved_errno = errno;
      ::close(fd_);
      errno = saved_errno;
    }
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  /// The descriptor, negative when none.
  int get() const { return fd_; }
  /// Closes the descriptor held, then holds fd.
  void reset(int fd) {
    Descriptor old(fd_);
    fd_ = fd;
  }
  /// Hands the descriptor over to the caller.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

/// A stream over fd in mode, which then owns the descriptor; nullptr with
/// errno set on failure, when fd keeps it.
inline FILE* stream_over(Descriptor& fd, const char* mode) {
  FILE* const stream = ::fdopen(fd.get(), mode);
  if (stream != nullptr) fd.release();
  return stream;
}

/// Creates a new file from the template (ending in XXXXXX); -1 with errno set.
inline int create_unique(std::string& name_template) {
  return ::mkostemp(name_template.data(), O_CLOEXEC);
}

}  // namespace vtips
