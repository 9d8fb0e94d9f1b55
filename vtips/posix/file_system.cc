#include "vtips/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vtips {

FILE* open_file_stream(const char* filename, const char* mode) {
  FILE* const stream = std::fopen(filename, mode);
  if (stream == nullptr) return nullptr;
  // A folder opens for reading, but its reads fail: refuse it as writing does.
  struct stat info {};
  if (::fstat(fileno(stream), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(stream);
    errno = EISDIR;
    return nullptr;
  }
  return stream;
}

int stream_file_size(FILE* stream, off_t* size) {
  if (fseeko(stream, 0, SEEK_END) != 0 || (*size = ftello(stream)) < 0 ||
      fseeko(stream, 0, SEEK_SET) != 0) {
    return errno;
  }
  return 0;
}

ptrdiff_t read_at(FILE* stream, void* buffer, size_t count, off_t offset) {
  ssize_t n;
  do {
    n = ::pread(fileno(stream), buffer, count, offset);
  } while (n < 0 && errno == EINTR);
  return n;
}

ptrdiff_t write_at(FILE* stream, const void* buffer, size_t count, off_t offset) {
  ssize_t n;
  do {
    n = ::pwrite(fileno(stream), buffer, count, offset);
  } while (n < 0 && errno == EINTR);
  return n;
}

int truncate(const char* filename, off_t size) {
  const int fd = ::open(filename, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error_number = 0;
  if (::ftruncate(fd, size) != 0) error_number = errno;
  if (::close(fd) != 0 && error_number == 0) error_number = errno;
  return error_number;
}

bool names_open_file(const char* filename, FILE* stream) {
  struct stat named {};
  struct stat open {};
  return ::stat(filename, &named) == 0 && ::fstat(fileno(stream), &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

}  // namespace vtips
