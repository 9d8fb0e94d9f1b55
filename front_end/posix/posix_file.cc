#include "front_end/posix/posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "front_end/core/cp437.h"
#include "front_end/core/failure.h"
#include "front_end/core/native_system.h"

namespace front_end {

namespace {

[[noreturn]] void fail(const char* message) {
  throw PlatformFailure(message);
}

// Errors after which a narrower access may still be granted.
bool refused(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY || error == EISDIR;
}

}  // namespace

const char* file_failure_message(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return failure_message::kPathNotFound;
    case ETXTBSY:
    case EBUSY:
    case EAGAIN:
    case EDEADLK:
      return failure_message::kPermissionDenied;  // the file is in use: a sharing violation
    case EMFILE:
    case ENFILE:
      return failure_message::kTooManyFiles;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return failure_message::kDiskFull;
    case ENOMEM:
      return failure_message::kOutOfMemory;
    default:
      return failure_message::kPathFileAccessError;
  }
}

std::int64_t PosixFile::size() {
  struct stat status {};
  if (::fstat(fd_.get(), &status) != 0) fail(file_failure_message(errno));
  return status.st_size;
}

std::int64_t PosixFile::read_at(std::int64_t offset, char* out, std::int64_t count) {
  for (;;) {
    const ssize_t got = ::pread(fd_.get(), out, static_cast<std::size_t>(count), offset);
    if (got >= 0) return got;
    if (errno != EINTR) fail(file_failure_message(errno));
  }
}

void PosixFile::write_at(std::int64_t offset, const char* in, std::int64_t count) {
  while (count > 0) {
    const ssize_t written = ::pwrite(fd_.get(), in, static_cast<std::size_t>(count), offset);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) fail(file_failure_message(errno));
    if (written == 0) fail(failure_message::kDiskFull);
    offset += written;
    in += written;
    count -= written;
  }
}

std::unique_ptr<RandomAccessFile> PosixFileOpener::open(std::string_view name) {
  const std::string path = utf8_from_cp437(name);
  int fd = -1;
  int error = 0;
  for (int access : {O_RDWR, O_WRONLY, O_RDONLY}) {
    do {
      fd = ::open(path.c_str(), access | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) break;
    error = errno;
    if (!refused(error)) break;
  }
  if (fd < 0) fail(file_failure_message(error));
  return std::make_unique<PosixFile>(UniqueFd(fd));
}

std::unique_ptr<RandomAccessFile> open_file_for_reading(const std::string& path) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return nullptr;
  return std::make_unique<PosixFile>(UniqueFd(fd));
}

}  // namespace front_end
