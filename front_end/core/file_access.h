// The files of the current folder as the platform's byte files use them:
// each system's layer opens them and reads and writes at 0-based offsets.
// Failures throw PlatformFailure with the failure report's message.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace front_end {

/// One open file, read and written at 0-based offsets with 64-bit sizes.
class RandomAccessFile {
 public:
  /// Closes the file.
  virtual ~RandomAccessFile() = default;

  /// The file's length in bytes on disk.
  virtual std::int64_t size() = 0;

  /// Reads up to count bytes at offset; returns how many came, 0 at the end of the file.
  virtual std::int64_t read_at(std::int64_t offset, char* out, std::int64_t count) = 0;

  /// Writes all count bytes at offset, extending the file as needed.
  virtual void write_at(std::int64_t offset, const char* in, std::int64_t count) = 0;
};

/// Opens and looks at files of the current folder by their CP437 names.
class FileOpener {
 public:
  /// Destroys the opener.
  virtual ~FileOpener() = default;

  /// Opens a file, created empty when missing, read-write, else write-only, else read-only.
  virtual std::unique_ptr<RandomAccessFile> open(std::string_view name) = 0;
};

}  // namespace front_end
