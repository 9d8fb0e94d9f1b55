// A folder named where a file is expected is refused as the system refuses to
// open it, before any file is created or changed.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/test_support.h"

namespace {

using test_support::read_file;
using test_support::write_file;

TEST(DirectoryInput, AFolderInAnyFileRoleIsReportedWithStatusOne) {
  test_support::TempDir dir;
  std::filesystem::create_directory(dir.file("adir"));
  write_file(dir.file("p.ips"), "PATCHEOF");
  write_file(dir.file("s.smc"), "source");
  write_file(dir.file("t.smc"), "target");
  // Each case puts adir in a different file role for the "a" or "c" command.
  struct Case {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"patch to apply", {"a", "adir", "t.smc"}},
      {"target to patch", {"a", "p.ips", "adir"}},
      {"patch to create", {"c", "adir", "s.smc", "t.smc"}},
      {"source", {"c", "new.ips", "adir", "t.smc"}},
      {"second source", {"c", "new.ips", "s.smc", "adir", "t.smc"}},
      {"target to compare", {"c", "new.ips", "s.smc", "adir"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> argv = {VTIPS_PATH};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const test_support::ProcessResult result = test_support::run_program(argv, {dir.path()});
    EXPECT_EQ(result.exit_status, 1);
    // The message is the folder's name followed by the system's text for EISDIR.
    EXPECT_EQ(result.err, "adir: Is a directory\n");
    EXPECT_EQ(result.out, "");
    // The same files serve every case, so after each case nothing may be created, changed, or put
    // into adir.
    EXPECT_FALSE(test_support::file_exists(dir.file("new.ips")));
    EXPECT_EQ(read_file(dir.file("p.ips")), "PATCHEOF");
    EXPECT_EQ(read_file(dir.file("t.smc")), "target");
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("adir")));
  }
}

}  // namespace
