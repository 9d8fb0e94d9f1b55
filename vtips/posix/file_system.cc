#include "vtips/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "vtips/posix/descriptor.h"

namespace vtips {

namespace {

bool is_pipe(mode_t mode) {
  return S_ISFIFO(mode) || S_ISSOCK(mode);
}

// The refusal of what a name led to when opened for reading, or 0.
int refusal_of(mode_t mode, FileKinds accepted) {
  if (S_ISDIR(mode)) return EISDIR;
  if (S_ISREG(mode) || (accepted == FileKinds::kRegularOrPipe && is_pipe(mode))) return 0;
  return EINVAL;
}

FILE* open_for_writing(const char* filename) {
  FILE* const stream = std::fopen(filename, "wb");
  if (stream == nullptr) return nullptr;
  struct stat info {};
  if (::fstat(fileno(stream), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(stream);
    errno = EISDIR;
    return nullptr;
  }
  return stream;
}

}  // namespace

FILE* open_file_stream(const char* filename, const char* mode, FileKinds accepted) {
  if (std::strcmp(mode, "wb") == 0) return open_for_writing(filename);
  const bool for_update = std::strcmp(mode, "r+b") == 0;
  // A FIFO that may be read is opened as it is, waiting for its writer; any
  // other name is opened without waiting (a FIFO would wait for a writer, a
  // serial line for its carrier) and refused before it is read if it is not
  // a file that may be read here.
  struct stat named {};
  const bool awaited_pipe = accepted == FileKinds::kRegularOrPipe &&
                            ::stat(filename, &named) == 0 && S_ISFIFO(named.st_mode);
  const int flags = (for_update ? O_RDWR : O_RDONLY) | O_CLOEXEC | (awaited_pipe ? 0 : O_NONBLOCK);
  Descriptor fd(::open(filename, flags));
  if (fd.get() < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return nullptr;
  if (const int refusal = refusal_of(info.st_mode, accepted); refusal != 0) {
    errno = refusal;
    return nullptr;
  }
  const int status = ::fcntl(fd.get(), F_GETFL);
  if (status < 0 || ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0) return nullptr;
  return stream_over(fd, for_update ? "r+b" : "rb");
}

bool is_regular_file(FILE* stream) {
  struct stat info {};
  return ::fstat(fileno(stream), &info) == 0 && S_ISREG(info.st_mode);
}

FILE* open_spool_file() {
  const char* folder = std::getenv("TMPDIR");
  if (folder == nullptr || *folder == '\0') folder = "/tmp";
  // A file without a name where the system allows it: nothing is left behind,
  // whatever ends the program.
  Descriptor fd(::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
  if (fd.get() < 0) {
    std::string name = std::string(folder) + "/vtips-XXXXXX";
    fd.reset(create_unique(name));
    if (fd.get() < 0) return nullptr;
    ::unlink(name.c_str());
  }
  return stream_over(fd, "w+b");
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

bool same_open_file(FILE* first, FILE* second) {
  struct stat first_info {};
  struct stat second_info {};
  return ::fstat(fileno(first), &first_info) == 0 && ::fstat(fileno(second), &second_info) == 0 &&
         first_info.st_dev == second_info.st_dev && first_info.st_ino == second_info.st_ino;
}

}  // namespace vtips
