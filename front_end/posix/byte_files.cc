#include "front_end/posix/byte_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "front_end/core/cp437.h"
#include "front_end/core/failure.h"

namespace front_end {

namespace {

constexpr int kLowestNumber = 1;

[[noreturn]] void fail(const char* message) {
  throw PlatformFailure(message);
}

bool refused(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY || error == EISDIR;
}

}  // namespace

ByteFiles::ByteFiles() = default;

ByteFiles::~ByteFiles() {
  close_all(true);
}

void ByteFiles::open(std::string_view name, int number) {
  if (number < kLowestNumber || number > kHighestNumber) {
    fail(failure_message::kBadFileNameOrNumber);
  }
  if (files_[number]) fail(failure_message::kFileAlreadyOpen);
  const std::string path = utf8_from_cp437(name);
  if (path.empty()) fail(failure_message::kBadFileNameOrNumber);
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
  files_[number] = std::make_unique<ByteFile>(fd);
}

std::int64_t ByteFiles::length(int number) {
  return open_file(number).length();
}

void ByteFiles::close(int number) {
  if (number < kLowestNumber || number > kHighestNumber || !files_[number]) return;
  // The file is closed even when writing it out fails; the failure is still reported.
  const std::unique_ptr<ByteFile> file = std::move(files_[number]);
  file->flush();
}

void ByteFiles::close_all(bool quietly) {
  for (int number = kLowestNumber; number <= kHighestNumber; ++number) {
    try {
      close(number);
    } catch (const PlatformFailure&) {
      if (!quietly) throw;
    }
  }
}

void ByteFiles::flush_all() {
  for (const std::unique_ptr<ByteFile>& file : files_) {
    if (file) file->flush();
  }
}

void ByteFiles::forget_cached() {
  for (const std::unique_ptr<ByteFile>& file : files_) {
    if (file) file->forget_cached();
  }
}

void ByteFiles::no_such_file() {
  fail(failure_message::kBadFileNameOrNumber);
}

void ByteFiles::bad_position() {
  fail(failure_message::kBadRecordNumber);
}

}  // namespace front_end
