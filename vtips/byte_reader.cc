#include "vtips/byte_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "vtips/file_system.h"

namespace vtips {

namespace {
constexpr size_t kBufferSize = 128 * 1024;
// Bytes kept from the previous buffer when reading on, so that stepping back
// over the last few bytes (the end of a difference block) rereads nothing.
constexpr size_t kKeptBytes = 4 * 1024;
}  // namespace

ByteReader::ByteReader(FILE* stream)
    : stream_(stream),
      // Left uninitialised, as make_unique_for_overwrite would leave it (which some C++ libraries
      // lack): every byte is read into before it is used.
      buffer_(new unsigned char[kBufferSize]),
      next_(buffer_.get()),
      end_(buffer_.get()) {}

bool ByteReader::refill() {
  unsigned char* const buffer = buffer_.get();
  const off_t offset = tell();
  size_t kept = 0;
  if (next_ == end_ && end_ != buffer) {
    // Reading on from the end of the buffer: keep its tail in front.
    kept = std::min(kKeptBytes, static_cast<size_t>(end_ - buffer));
    std::memmove(buffer, end_ - kept, kept);
  }
  const ptrdiff_t n = read_at(stream_, buffer + kept, kBufferSize - kept, offset);
  if (n < 0 && error_number_ == 0) error_number_ = errno != 0 ? errno : EIO;
  buffer_offset_ = offset - static_cast<off_t>(kept);
  next_ = buffer + kept;
  end_ = n > 0 && error_number_ == 0 ? next_ + n : next_;
  return next_ < end_;
}

}  // namespace vtips
