// Targets of 2 GiB and more are patched in place, their lengths and offsets
// held in 64 bits. They are sparse: only the patched bytes take disk space.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include "tests/vtips/patch_builder.h"

namespace {

using test_support::read_at;
using test_support::run_program;
using vtips_test::PatchBuilder;

const char kSuccess[] = "Patch appliqué avec succès !";
constexpr off_t kGib = off_t{1} << 30;

TEST(LargeTarget, TargetOfThreeGibibytesIsPatchedInPlace) {
  test_support::TempDir dir;
  const std::string target = dir.file("big.bin");
  constexpr off_t kSize = 3 * kGib;
  test_support::set_file_length(target, kSize);
  const off_t allocated_before = test_support::allocated_bytes(target);
  test_support::write_file(
      dir.file("p.ips"),
      PatchBuilder().regular(0x10, "abc").run(0xFFFFFF, 4, 'R').end_marker().bytes());
  const test_support::ProcessResult result =
      run_program({VTIPS_PATH, "a", dir.file("p.ips"), target});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_NE(result.err.find(kSuccess), std::string::npos);

  EXPECT_EQ(std::filesystem::file_size(test_support::utf8_path(target)),
            static_cast<uintmax_t>(kSize));
  // Patching takes no more space than the bytes it writes. (Wine reports a
  // sparse file's whole length as its allocation; Linux reports the blocks.)
  EXPECT_LT(test_support::allocated_bytes(target) - allocated_before, 1 << 20)
      << "the file was rewritten instead of patched";
  EXPECT_EQ(read_at(target, 0x10, 3), "abc");
  EXPECT_EQ(read_at(target, 0xFFFFFF, 5), std::string("RRRR\0", 5));
  EXPECT_EQ(read_at(target, kSize - 1, 1), std::string(1, '\0'));
}

// A length cut to 32 bits would put these targets' ends below their records,
// and the zero fill up to a record would overwrite bytes that are there.
TEST(LargeTarget, RecordsBelowTheEndOfAHugeTargetFillNothing) {
  struct Case {
    const char* name;
    off_t size;
    std::string patch;
    off_t size_after;
  } cases[] = {
      {"2 GiB: negative in 32 bits", 2 * kGib,
       PatchBuilder().regular(0x20, "X").end_marker().bytes(), 2 * kGib},
      {"4 GiB and 16 bytes: 16 in 32 bits", 4 * kGib + 0x10,
       PatchBuilder().regular(0x20, "X").end_marker().bytes(), 4 * kGib + 0x10},
      {"truncated from 3 GiB", 3 * kGib,
       PatchBuilder().regular(0x20, "X").end_marker().number(0x100, 3).bytes(), 0x100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir dir;
    const std::string target = dir.file("big.bin");
    test_support::set_file_length(target, c.size);
    test_support::write_at(target, 0x10, "keep these bytes");
    test_support::write_file(dir.file("p.ips"), c.patch);
    const test_support::ProcessResult result =
        run_program({VTIPS_PATH, "a", dir.file("p.ips"), target});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(std::filesystem::file_size(test_support::utf8_path(target)),
              static_cast<uintmax_t>(c.size_after));
    EXPECT_EQ(read_at(target, 0x10, 17), "keep these bytesX");
  }
}

}  // namespace
