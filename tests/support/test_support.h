// Helpers for tests that work on real files and run the real programs.
#pragma once

#include <sys/types.h>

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
  std::string working_directory;  ///< empty: the test's own
  off_t file_size_limit = -1;     ///< RLIMIT_FSIZE for the child; -1: unchanged
};

/// What a finished program left.
struct ProcessResult {
  int exit_status = -1;  ///< exit status, or -1 when it died of a signal
  int signal = 0;        ///< the signal that ended it, if any
  std::string out;       ///< everything written to standard output
  std::string err;       ///< everything written to standard error
};

/// Runs argv[0] with argv, stdin from /dev/null, and waits for it; the
/// descriptors listed in closed (0, 1 or 2) are closed in the child instead.
ProcessResult run_program(const std::vector<std::string>& argv, const RunOptions& options = {},
                          const std::vector<int>& closed = {});

/// The whole content of a file; fails the test if it cannot be read.
std::string read_file(const std::string& path);

/// Writes bytes as the whole content of a file.
void write_file(const std::string& path, const std::string& bytes);

/// True when the path exists.
bool file_exists(const std::string& path);

/// Builds a byte string from numbers, e.g. bytes({0x50, 0x41}).
std::string bytes(std::initializer_list<int> values);

}  // namespace test_support
