// A file of the player's folder that counts the bytes read from it, for the tests that show what
// a search reads.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "front_end/core/file_access.h"

namespace front_end {

/// Forwards to `file`, adding to `read` the bytes that each read gives.
class CountingFile final : public RandomAccessFile {
 public:
  /// Counts into `read`, which must outlive the file.
  CountingFile(std::unique_ptr<RandomAccessFile> file, std::int64_t& read)
      : file_(std::move(file)), read_(read) {}
  /// The file's size.
  std::int64_t size() override { return file_->size(); }
  /// Reads as the file does, and counts what came.
  std::int64_t read_at(std::int64_t offset, char* out, std::int64_t count) override {
    const std::int64_t got = file_->read_at(offset, out, count);
    read_ += got > 0 ? got : 0;
    return got;
  }
  /// Writes as the file does.
  void write_at(std::int64_t offset, const char* in, std::int64_t count) override {
    file_->write_at(offset, in, count);
  }

 private:
  std::unique_ptr<RandomAccessFile> file_;
  std::int64_t& read_;
};

}  // namespace front_end
