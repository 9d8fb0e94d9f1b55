// Standard error a pipe whose reader has gone (`vtips a ... 2>&1 >/dev/null | head -1`): the
// messages are lost, never the work. The tool applies or creates the whole patch, ends with the
// status it would have had, and is not killed half way.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include "tests/vtips/patch_builder.h"

namespace {

using test_support::read_file;
using test_support::run_program;
using test_support::write_file;

const std::string kImage = read_file(SAMPLE_DIR "/krv.smc");
const std::string kPatch = read_file(SAMPLE_DIR "/zozez.ips");
const std::string kTranslated = read_file(SAMPLE_DIR "/zozez_translated.smc");

test_support::ProcessResult run_unread(const test_support::TempDir& dir,
                                       const std::vector<std::string>& argv) {
  test_support::RunOptions options;
  options.working_directory = dir.path();
  options.error_reader_gone = true;
  return run_program(argv, options);
}

TEST(BrokenPipe, ApplyEndsAsItWouldHave) {
  const struct {
    const char* name;
    std::string patch;
    int status;
    const std::string& target;
  } cases[] = {
      {"the whole patch applied", kPatch, 0, kTranslated},
      {"a cut patch refused, the target untouched",
       vtips_test::PatchBuilder().regular(0x10, "abc").bytes(), 1, kImage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir dir;
    write_file(dir.file("p.ips"), c.patch);
    write_file(dir.file("t.smc"), kImage);
    const test_support::ProcessResult result = run_unread(dir, {VTIPS_PATH, "a", "p.ips", "t.smc"});
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exit_status, c.status);
    EXPECT_TRUE(read_file(dir.file("t.smc")) == c.target) << "not the target expected";
  }
}

TEST(BrokenPipe, TheWholePatchIsCreated) {
  test_support::TempDir dir;
  write_file(dir.file("s.smc"), kImage);
  write_file(dir.file("t.smc"), kTranslated);
  const test_support::ProcessResult created =
      run_unread(dir, {VTIPS_PATH, "c", "p.ips", "s.smc", "t.smc"});
  EXPECT_EQ(created.signal, 0);
  ASSERT_EQ(created.exit_status, 0);
  // The patch made gives the target: nothing of it was lost with the messages.
  const test_support::ProcessResult applied = run_unread(dir, {VTIPS_PATH, "a", "p.ips", "s.smc"});
  ASSERT_EQ(applied.exit_status, 0);
  EXPECT_TRUE(read_file(dir.file("s.smc")) == kTranslated);
}

}  // namespace
