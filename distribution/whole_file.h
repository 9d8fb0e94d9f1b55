// Reading a file whole, and writing one so that it is either whole or absent.
#pragma once

#include <string>

namespace distribution {

/// Reads the file's bytes into `bytes`; on failure returns false with "NAME: system error text"
/// in `error`.
bool read_whole_file(const std::string& path, std::string& bytes, std::string& error);

/// Whether a file written is a program.
enum class FileMode { kData, kExecutable };

/// Writes `bytes` to a temporary file beside `path` (`path` + ".partial"), makes it executable
/// when asked, and renames it to `path` once complete. On failure returns false with a message
/// in `error`, and leaves nothing at `path` (an earlier file there is removed) nor any temporary
/// file.
bool write_file_atomically(const std::string& path, const std::string& bytes, FileMode mode,
                           std::string& error);

/// Removes whatever file or link stands at `path`, so that a stale output cannot be shipped;
/// on failure returns false with a message in `error`.
bool remove_output(const std::string& path, std::string& error);

}  // namespace distribution
