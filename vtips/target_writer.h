// Byte-at-a-time writing at changing offsets of a file, through a window of its own.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <memory>

namespace vtips {

/// Writes a file in place one byte at a time. The window keeps the bytes
/// around the last writes: a seek that lands in it costs nothing, and a seek a
/// little forward reads the rest of the window once instead of writing the
/// window out, so that many small records cost a few system calls per window.
/// Only the bytes from the first to the last one written go back to the file.
class TargetWriter {
 public:
  /// Writes to the stream's file past the stream's buffer; the stream stays
  /// owned by the caller.
  explicit TargetWriter(FILE* stream);

  /// Makes offset the position of the next byte written. offset must not lie
  /// beyond the file's end as written so far. false on a failed read or write.
  bool seek(off_t offset);

  /// Writes one byte at the position and moves past it; false on a failed write.
  bool put(int byte) {
    if (next_ == capacity_ && !slide()) return false;
    buffer_[next_++] = static_cast<unsigned char>(byte);
    return true;
  }

  /// Writes the changed bytes to the file; false on a failed write.
  bool flush();

  /// The errno of the first failure.
  int error_number() const { return error_number_; }

 private:
  // Records the bytes put since the last seek as written and valid.
  void note_written();
  // Starts a new, empty window at offset after writing out the current one.
  bool restart_at(off_t offset);
  // Moves the window on when the cursor reaches its end.
  bool slide() { return restart_at(window_offset_ + static_cast<off_t>(next_)); }
  bool failed(int error_number);

  FILE* stream_;
  size_t capacity_;
  std::unique_ptr<unsigned char[]> buffer_;
  off_t window_offset_ = 0;                 // file offset of buffer_[0]
  size_t loaded_ = 0;                       // buffer_[0, loaded_) holds the file's bytes
  size_t next_ = 0;                         // where the next byte goes
  size_t run_start_ = 0;                    // where the bytes put since the last seek began
  size_t dirty_begin_ = 0, dirty_end_ = 0;  // changed bytes to write back
  int error_number_ = 0;
};

}  // namespace vtips
