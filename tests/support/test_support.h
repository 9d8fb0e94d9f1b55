// Helpers for tests that work on real files and run the real programs.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

/// A fresh folder under the system's temporary folder, removed with its contents.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  /// The folder's absolute path.
  const std::string& path() const { return path_; }
  /// The absolute path of a file in the folder.
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

/// A fresh temporary folder that is the process's current folder for the object's lifetime,
/// as the front end expects its files in the current folder.
class CurrentFolder : public TempDir {
 public:
  CurrentFolder();
  ~CurrentFolder();

 private:
  std::string previous_;
};

/// How a program is run.
struct RunOptions {
  std::string working_directory;   ///< empty: the test's own
  off_t file_size_limit = -1;      ///< RLIMIT_FSIZE for the child; -1: unchanged
  bool error_reader_gone = false;  ///< standard error into a pipe whose reader has gone
};

/// What a finished program left.
struct ProcessResult {
  int exit_status = -1;  ///< exit status, or -1 when it died of a signal
  int signal = 0;        ///< the signal that ended it, if any
  std::string out;       ///< everything written to standard output
  std::string err;       ///< everything written to standard error
};

/// Runs argv[0] with argv, stdin from the null device, and waits for it; the
/// standard streams listed in closed (0, 1 or 2) are closed in the child
/// instead (on Windows: no handle). file_size_limit is POSIX only.
ProcessResult run_program(const std::vector<std::string>& argv, const RunOptions& options = {},
                          const std::vector<int>& closed = {});

/// A file name given in UTF-8 as a path, so that accents survive on every system.
std::filesystem::path utf8_path(const std::string& path);

/// The whole content of a file; fails the test if it cannot be read.
std::string read_file(const std::string& path);

/// Writes bytes as the whole content of a file.
void write_file(const std::string& path, const std::string& bytes);

/// True when the path exists.
bool file_exists(const std::string& path);

/// Writes bytes at offset of an existing file, leaving the rest as it is.
void write_at(const std::string& path, off_t offset, const std::string& bytes);

/// count bytes at offset of a file; fails the test if they cannot be read.
std::string read_at(const std::string& path, off_t offset, size_t count);

/// Sets a file's length, creating it if needed; an extension is sparse where
/// the file system allows, so that files of gigabytes cost no disk space.
void set_file_length(const std::string& path, off_t size);

/// The disk space that a file takes, in bytes.
off_t allocated_bytes(const std::string& path);

/// Makes `link` a Unix symbolic link whose text is `target` ("../file"), which names a file that
/// exists: with symlink on POSIX; on Windows only under Wine, which starts the system's ln as it
/// starts a program. False when the system cannot make one.
bool make_unix_link(const std::string& target, const std::string& link);

/// Builds a byte string from numbers, e.g. bytes({0x50, 0x41}).
std::string bytes(std::initializer_list<int> values);

}  // namespace test_support
