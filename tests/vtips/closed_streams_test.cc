// Closed standard streams: the files the tool opens must not take their
// descriptors, or its messages would be written into them; on Windows the
// standard handles are missing.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include "tests/vtips/patch_builder.h"

namespace {

using test_support::read_file;
using test_support::run_program;
using test_support::write_file;
using vtips_test::PatchBuilder;

const std::string kSource = "0123456789abcdef";
const std::string kTarget = "0123XY6789abcdefGH";

TEST(ClosedStreams, FilesGetExactlyTheirBytesAndNothingOfTheMessages) {
  // Two regular records, one inside the source at offset 4 and one appending at its end, 16, then
  // the end marker; creating from kSource to kTarget must produce exactly this patch.
  const std::string patch = PatchBuilder().regular(4, "XY").regular(16, "GH").end_marker().bytes();
  struct Case {
    const char* name;
    std::vector<int> closed;
  } cases[] = {
      {"no standard input or error", {0, 2}},
      {"no standard stream at all", {0, 1, 2}},
      {"no standard error", {2}},
      {"no standard output or error", {1, 2}},
      {"no standard input", {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir dir;
    write_file(dir.file("p.ips"), patch);
    write_file(dir.file("t.smc"), kSource);
    // The third argument lists the descriptors closed in the child, 0, 1 and 2 as the case names
    // show; the tool's own files must still get exactly their bytes.
    const auto applied = run_program({VTIPS_PATH, "a", "p.ips", "t.smc"}, {dir.path()}, c.closed);
    EXPECT_EQ(applied.exit_status, 0);
    EXPECT_EQ(read_file(dir.file("t.smc")), kTarget);
    // The patch is only read, and it must come out as it went in, with no message written into it.
    EXPECT_EQ(read_file(dir.file("p.ips")), patch);

    write_file(dir.file("s"), kSource);
    write_file(dir.file("t"), kTarget);
    const auto created =
        run_program({VTIPS_PATH, "c", "out.ips", "s", "t"}, {dir.path()}, c.closed);
    EXPECT_EQ(created.exit_status, 0);
    EXPECT_EQ(read_file(dir.file("out.ips")), patch);
    EXPECT_EQ(read_file(dir.file("s")), kSource);
    EXPECT_EQ(read_file(dir.file("t")), kTarget);
  }
}

TEST(ClosedStreams, AFailureStillGivesStatusOneAndWritesNoFile) {
  test_support::TempDir dir;
  // A header alone, with no records or end marker, so applying it fails as an incomplete patch.
  write_file(dir.file("p.ips"), "PATCH");
  write_file(dir.file("t.smc"), kSource);
  const std::vector<int> all = {0, 1, 2};
  struct Case {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"incomplete patch", {"a", "p.ips", "t.smc"}},
      {"missing target", {"a", "p.ips", "missing.smc"}},
      {"missing source", {"c", "out.ips", "missing", "t.smc"}},
      {"unknown command", {"x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> argv = {VTIPS_PATH};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    // Even with nothing to report to, each failure ends with status 1.
    EXPECT_EQ(run_program(argv, {dir.path()}, all).exit_status, 1);
    EXPECT_EQ(read_file(dir.file("p.ips")), "PATCH");
    EXPECT_EQ(read_file(dir.file("t.smc")), kSource);
    // The folder is shared by all cases, so a file left behind by one failure would also show up
    // in the next case.
    EXPECT_FALSE(test_support::file_exists(dir.file("missing.smc")));
    EXPECT_FALSE(test_support::file_exists(dir.file("out.ips")));
  }
}

}  // namespace
