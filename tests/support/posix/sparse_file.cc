// Files of any length without writing their bytes, on POSIX systems.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/test_support.h"

namespace test_support {

void set_file_length(const std::string& path, off_t size) {
  if (!file_exists(path)) write_file(path, "");
  if (::truncate(path.c_str(), size) != 0) ADD_FAILURE() << "cannot set the length of " << path;
}

off_t allocated_bytes(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) ADD_FAILURE() << "cannot stat " << path;
  return static_cast<off_t>(info.st_blocks) * 512;
}

}  // namespace test_support
