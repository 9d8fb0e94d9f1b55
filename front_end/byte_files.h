// The front end's numbered byte files over POSIX descriptors. Each file keeps
// one block of its bytes in memory, so that the patch action's one-byte reads
// and writes cost a memory copy, not a system call.
#pragma once

#include <cstdint>
#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace front_end {

/// The open files, by number; every operation throws PlatformFailure as the failure report needs.
class ByteFiles {
 public:
  /// No file open.
  ByteFiles();
  /// Closes every file, ignoring failures to write out.
  ~ByteFiles();
  ByteFiles(const ByteFiles&) = delete;
  ByteFiles& operator=(const ByteFiles&) = delete;

  /// Opens a file of the current folder (created empty when missing) read-write, else write-only,
  /// else read-only.
  void open(std::string_view name, int number);

  /// The file's length in bytes, unwritten bytes included.
  std::int64_t length(int number);

  /// Fills `bytes` from the 1-based position; bytes beyond the end come back as 0.
  void read_at(int number, std::int64_t position, std::string& bytes);

  /// Writes `bytes` at the 1-based position, extending the file as needed.
  void write_at(int number, std::int64_t position, std::string_view bytes);

  /// Writes out and closes the file; a number that is not open is ignored.
  void close(int number);

  /// Closes every file; with `quietly` a failure to write out is ignored instead of thrown.
  void close_all(bool quietly);

  /// Writes every file's buffered bytes to disk, so that another program sees them.
  void flush_all();

  /// Forgets what was read, since another program may have changed the files.
  void forget_cached();

 private:
  class File;
  /// The open file of a number; "Bad file name or number" when none.
  File& open_file(int number);

  static constexpr int kHighestNumber = 255;
  std::array<std::unique_ptr<File>, kHighestNumber + 1> files_;  // by number; 0 is never used
};

}  // namespace front_end
