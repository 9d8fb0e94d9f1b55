#include "vtips/target_writer.h"

#include <algorithm>
#include <cerrno>

#include "vtips/file_system.h"

namespace vtips {

namespace {
constexpr size_t kWindowSize = 64 * 1024;
}  // namespace

TargetWriter::TargetWriter(FILE* stream)
    : stream_(stream), capacity_(kWindowSize), buffer_(new unsigned char[kWindowSize]) {}

void TargetWriter::note_written() {
  if (next_ == run_start_) return;
  if (dirty_begin_ == dirty_end_) {
    dirty_begin_ = run_start_;
    dirty_end_ = next_;
  } else {
    dirty_begin_ = std::min(dirty_begin_, run_start_);
    dirty_end_ = std::max(dirty_end_, next_);
  }
  loaded_ = std::max(loaded_, next_);
  run_start_ = next_;
}

bool TargetWriter::failed(int error_number) {
  if (error_number_ == 0) error_number_ = error_number != 0 ? error_number : EIO;
  return false;
}

bool TargetWriter::seek(off_t offset) {
  note_written();
  const off_t window_end = window_offset_ + static_cast<off_t>(capacity_);
  if (offset >= window_offset_ && offset < window_end) {
    size_t at = static_cast<size_t>(offset - window_offset_);
    if (at > loaded_) {
      // A little forward: read the rest of the window once, instead of writing it out.
      const ptrdiff_t n = read_at(stream_, buffer_.get() + loaded_, capacity_ - loaded_,
                                  window_offset_ + static_cast<off_t>(loaded_));
      if (n < 0) return failed(errno);
      loaded_ += static_cast<size_t>(n);
    }
    if (at <= loaded_) {
      next_ = run_start_ = at;
      return true;
    }
  }
  return restart_at(offset);
}

bool TargetWriter::flush() {
  note_written();
  while (dirty_begin_ < dirty_end_) {
    const ptrdiff_t n = write_at(stream_, buffer_.get() + dirty_begin_, dirty_end_ - dirty_begin_,
                                 window_offset_ + static_cast<off_t>(dirty_begin_));
    if (n <= 0) return failed(n < 0 ? errno : ENOSPC);
    dirty_begin_ += static_cast<size_t>(n);
  }
  dirty_begin_ = dirty_end_ = 0;
  return true;
}

bool TargetWriter::restart_at(off_t offset) {
  if (!flush()) return false;
  window_offset_ = offset;
  loaded_ = next_ = run_start_ = 0;
  return true;
}

}  // namespace vtips
