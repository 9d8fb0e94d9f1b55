#include "front_end/byte_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "front_end/cp437.h"
#include "front_end/failure.h"

namespace front_end {

namespace {

constexpr std::int64_t kBlockSize = 64 * 1024;
constexpr int kLowestNumber = 1;

[[noreturn]] void fail(const char* message) {
  throw PlatformFailure(message);
}

// The failure message for an errno of open, read or write.
const char* message_of_error(int error) {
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

bool refused(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY || error == EISDIR;
}

}  // namespace

// One open file and its block buffer. `dirty_` marks a range of the block that is newer than the
// disk; `filled_` says the whole block was read from disk, so that reads may use it.
class ByteFiles::File {
 public:
  explicit File(int fd) : fd_(fd), block_(kBlockSize) { read_length(); }
  ~File() { ::close(fd_); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  std::int64_t length() const { return length_; }

  void read_at(std::int64_t offset, char* out, std::int64_t count) {
    // One byte from the block in hand: the patch action's extraction does nothing else.
    if (count == 1 && filled_ && offset >= base_ && offset - base_ < kBlockSize) {
      *out = block_[offset - base_];
      return;
    }
    while (count > 0) {
      select_block(offset);
      if (!filled_) fill_block();
      const std::int64_t in_block = offset - base_;
      const std::int64_t n = std::min(count, kBlockSize - in_block);
      std::memcpy(out, block_.data() + in_block, n);
      offset += n;
      out += n;
      count -= n;
    }
  }

  void write_at(std::int64_t offset, const char* in, std::int64_t count) {
    // One byte that joins the new bytes of the block in hand: the extraction's writes.
    const std::int64_t at = offset - base_;
    if (count == 1 && at >= 0 && at < kBlockSize && dirty_end_ > dirty_begin_ &&
        at >= dirty_begin_ && at <= dirty_end_) {
      block_[at] = *in;
      dirty_end_ = std::max(dirty_end_, at + 1);
      length_ = std::max(length_, offset + 1);
      return;
    }
    while (count > 0) {
      select_block(offset);
      const std::int64_t in_block = offset - base_;
      const std::int64_t n = std::min(count, kBlockSize - in_block);
      // An unread block can only hold one range of new bytes: a second, apart from the first,
      // would write the unknown bytes between them.
      if (!filled_ && dirty_end_ > dirty_begin_ &&
          (in_block > dirty_end_ || in_block + n < dirty_begin_)) {
        flush();
      }
      std::memcpy(block_.data() + in_block, in, n);
      if (dirty_end_ > dirty_begin_) {
        dirty_begin_ = std::min(dirty_begin_, in_block);
        dirty_end_ = std::max(dirty_end_, in_block + n);
      } else {
        dirty_begin_ = in_block;
        dirty_end_ = in_block + n;
      }
      length_ = std::max(length_, offset + n);
      offset += n;
      in += n;
      count -= n;
    }
  }

  void flush() {
    std::int64_t done = dirty_begin_;
    while (done < dirty_end_) {
      const ssize_t written = ::pwrite(fd_, block_.data() + done, dirty_end_ - done, base_ + done);
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) fail(message_of_error(errno));
      if (written == 0) fail(failure_message::kDiskFull);
      done += written;
    }
    dirty_begin_ = dirty_end_ = 0;
  }

  void forget_cached() {
    flush();
    filled_ = false;
    read_length();
  }

 private:
  void read_length() {
    struct stat status {};
    if (::fstat(fd_, &status) != 0) fail(message_of_error(errno));
    length_ = status.st_size;
  }

  void select_block(std::int64_t offset) {
    const std::int64_t base = offset - offset % kBlockSize;
    if (base == base_) return;
    flush();
    base_ = base;
    filled_ = false;
  }

  // Reads the block from disk; bytes beyond the end of the file are 0.
  void fill_block() {
    // The spare block is reused: a fresh 64 KiB per block costs page faults.
    std::vector<char>& disk = spare_;
    disk.assign(kBlockSize, 0);
    std::int64_t done = 0;
    const std::int64_t wanted = std::clamp<std::int64_t>(length_ - base_, 0, kBlockSize);
    while (done < wanted) {
      const ssize_t got = ::pread(fd_, disk.data() + done, wanted - done, base_ + done);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) fail(message_of_error(errno));
      if (got == 0) break;
      done += got;
    }
    // Bytes written but not yet on disk are newer than what was read.
    std::copy(block_.begin() + dirty_begin_, block_.begin() + dirty_end_,
              disk.begin() + dirty_begin_);
    block_.swap(disk);
    filled_ = true;
  }

  int fd_;
  std::vector<char> block_;
  std::vector<char> spare_;
  std::int64_t base_ = -1;
  bool filled_ = false;
  std::int64_t dirty_begin_ = 0;
  std::int64_t dirty_end_ = 0;
  std::int64_t length_ = 0;
};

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
  if (fd < 0) fail(message_of_error(error));
  files_[number] = std::make_unique<File>(fd);
}

std::int64_t ByteFiles::length(int number) {
  return open_file(number).length();
}

void ByteFiles::read_at(int number, std::int64_t position, std::string& bytes) {
  File& file = open_file(number);
  if (position < 1) fail(failure_message::kBadRecordNumber);
  file.read_at(position - 1, bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

void ByteFiles::write_at(int number, std::int64_t position, std::string_view bytes) {
  File& file = open_file(number);
  if (position < 1) fail(failure_message::kBadRecordNumber);
  file.write_at(position - 1, bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

void ByteFiles::close(int number) {
  if (number < kLowestNumber || number > kHighestNumber || !files_[number]) return;
  // The file is closed even when writing it out fails; the failure is still reported.
  const std::unique_ptr<File> file = std::move(files_[number]);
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
  for (const std::unique_ptr<File>& file : files_) {
    if (file) file->flush();
  }
}

void ByteFiles::forget_cached() {
  for (const std::unique_ptr<File>& file : files_) {
    if (file) file->forget_cached();
  }
}

ByteFiles::File& ByteFiles::open_file(int number) {
  if (number < kLowestNumber || number > kHighestNumber || !files_[number]) {
    fail(failure_message::kBadFileNameOrNumber);
  }
  return *files_[number];
}

}  // namespace front_end
