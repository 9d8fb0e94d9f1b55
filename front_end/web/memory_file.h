// A file that the page holds in memory, read only: the block of pieces that
// the page carries, read as the programs read their own file.
#pragma once

#include <algorithm>
#include <string>

#include "front_end/core/failure.h"
#include "front_end/core/file_access.h"

namespace front_end {

/// Bytes read as a file.
class MemoryFile : public RandomAccessFile {
 public:
  /// The file of `bytes`.
  explicit MemoryFile(std::string bytes) : bytes_(std::move(bytes)) {}

  /// The bytes' length.
  std::int64_t size() override { return static_cast<std::int64_t>(bytes_.size()); }

  /// Copies up to `count` bytes from `offset`; 0 at or past the end.
  std::int64_t read_at(std::int64_t offset, char* out, std::int64_t count) override {
    if (offset < 0 || count < 0 || offset >= size()) return 0;
    const std::int64_t got = std::min(count, size() - offset);
    std::copy_n(bytes_.data() + offset, got, out);
    return got;
  }

  /// Refused: the file is read only.
  void write_at(std::int64_t, const char*, std::int64_t) override {
    throw PlatformFailure(failure_message::kPathFileAccessError);
  }

 private:
  std::string bytes_;
};

}  // namespace front_end
