// Positioned byte-at-a-time reading of a file through a buffer of its own.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <memory>

namespace vtips {

/// Reads an open stream's file one byte at a time from any offset. Creation
/// goes back over the same target bytes several times; a seek that lands in
/// the buffer costs nothing, and a byte costs a pointer compare. It reads the
/// stream's file with positioned reads; the stream's own buffer stays unused.
class ByteReader {
 public:
  /// Reads the file behind stream (which must stay open) from offset 0.
  explicit ByteReader(FILE* stream);

  /// Makes offset the position of the next byte read.
  void seek(off_t offset) {
    const off_t buffered = end_ - buffer_.get();
    if (offset >= buffer_offset_ && offset - buffer_offset_ <= buffered) {
      next_ = buffer_.get() + (offset - buffer_offset_);
    } else {
      buffer_offset_ = offset;
      next_ = end_ = buffer_.get();
    }
  }

  /// The next byte (0 to 255), or EOF at the end of the file or after a read
  /// failure, which error_number() then tells apart.
  int get() { return next_ < end_ || refill() ? *next_++ : EOF; }

  /// Makes sure that bytes are buffered at the position, reading on when
  /// none are; false at the end of the file or after a read failure.
  bool fill() { return next_ < end_ || refill(); }

  /// The buffered bytes from the position on, buffered_count() of them.
  const unsigned char* buffered() const { return next_; }

  /// The number of bytes buffered from the position on.
  size_t buffered_count() const { return static_cast<size_t>(end_ - next_); }

  /// Moves the position on by count buffered bytes.
  void skip(size_t count) { next_ += count; }

  /// The offset of the next byte read.
  off_t tell() const { return buffer_offset_ + (next_ - buffer_.get()); }

  /// The errno of the first failed read, or 0: a failure is never the file's end.
  int error_number() const { return error_number_; }

 private:
  // Reads on at the position; false at the end of the file or on a failure.
  bool refill();

  FILE* stream_;
  std::unique_ptr<unsigned char[]> buffer_;
  off_t buffer_offset_ = 0;  // file offset of buffer_[0]
  const unsigned char* next_;
  const unsigned char* end_;
  int error_number_ = 0;
};

}  // namespace vtips
