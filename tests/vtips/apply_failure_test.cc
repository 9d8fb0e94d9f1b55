// A target that cannot take the writes is a failure, never a success.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include "tests/vtips/patch_builder.h"

namespace {

using test_support::run_program;
using vtips_test::PatchBuilder;

// This is the success line the tool writes; every case checks that it never appears on standard
// error.
const char kSuccess[] = "Patch appliqué avec succès !";

// A device such as /dev/full is refused as a target: a file size limit makes
// the writes of a plain file fail instead, at each place where bytes go out.
TEST(ApplyFailure, AFailedWriteIsReportedAndNeverCalledSuccess) {
  test_support::TempDir dir;
  struct Case {
    const char* name;
    std::string patch;
  } cases[] = {
      {"regular record", PatchBuilder().regular(0, std::string(60'000, 'r')).end_marker().bytes()},
      {"run record", PatchBuilder().run(0, 0xFFFF, 1).end_marker().bytes()},
      {"zero fill", PatchBuilder().regular(0x100000, "z").end_marker().bytes()},
      {"small record flushed at close", PatchBuilder().regular(0x2000, "s").end_marker().bytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::write_file(dir.file("p.ips"), c.patch);
    test_support::write_file(dir.file("t.bin"), "0123456789");
    const test_support::ProcessResult result =
        run_program({VTIPS_PATH, "a", "p.ips", "t.bin"}, {dir.path(), 0x2000});
    // A write past RLIMIT_FSIZE fails with EFBIG, whose message is "File too large", when SIGXFSZ
    // does not kill the process; a zero signal shows the tool was not killed.
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_NE(result.err.find("t.bin: File too large\n"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find(kSuccess), std::string::npos);
  }
}

TEST(ApplyFailure, FileSizeLimitIsReportedAndEarlierBytesStay) {
  test_support::TempDir dir;
  test_support::write_file(
      dir.file("p.ips"),
      PatchBuilder().regular(0, "head").run(10'000, 5'000, 'x').end_marker().bytes());
  test_support::write_file(dir.file("t.bin"), "0123456789");
  test_support::RunOptions options{dir.path(), 8192};
  const test_support::ProcessResult result =
      run_program({VTIPS_PATH, "a", "p.ips", "t.bin"}, options);
  EXPECT_EQ(result.signal, 0) << "the tool must not die of SIGXFSZ";
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_NE(result.err.find("t.bin: File too large\n"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find(kSuccess), std::string::npos);
}

TEST(ApplyFailure, ImpossibleTruncationIsAFailure) {
  test_support::TempDir dir;
  test_support::write_file(dir.file("p.ips"),
                           PatchBuilder().end_marker().number(0x200000, 3).bytes());
  struct Case {
    const char* name;
    std::string target;
    off_t size_limit;
    std::string error;
  } cases[] = {
      {"past the file size limit", dir.file("t.bin"), 4096,
       dir.file("t.bin") + ": File too large\n"},
  };
  test_support::write_file(dir.file("t.bin"), "small");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test_support::ProcessResult result =
        run_program({VTIPS_PATH, "a", dir.file("p.ips"), c.target}, {"", c.size_limit});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_NE(result.err.find("truncate 200000     \n" + c.error), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find(kSuccess), std::string::npos);
  }
  // The failed truncation must leave the original content in place.
  EXPECT_EQ(test_support::read_file(dir.file("t.bin")), "small");
}

}  // namespace
