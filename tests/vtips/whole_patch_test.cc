// A patch is read whole before the target is touched: bytes padded after the
// end marker, a cut patch, or a patch named as its own target leave the target
// byte for byte as it was, and say so with status 1.
#include <gtest/gtest.h>

#include <random>

#include "tests/support/test_support.h"
#include "tests/vtips/patch_builder.h"

namespace {

using test_support::read_file;
using test_support::run_program;
using test_support::write_file;
using vtips_test::PatchBuilder;

const std::string kIncomplete = "p.ips: erreur indeterminée, procédure incomplète\n";
const std::string kTrailing = "p.ips: octets en trop après la marque de fin \"EOF\" (3 au plus)\n";

std::string random_bytes(size_t count) {
  std::mt19937 random(14);
  std::string out(count, '\0');
  for (char& byte : out) byte = static_cast<char>(random());
  return out;
}

// A patch of a few records, as a transfer would carry it.
std::string two_records() {
  return PatchBuilder().regular(0x10, "abc").run(0x2000, 0x400, 0xEE).end_marker().bytes();
}

// Padded with 0x1A up to the next block of 128 bytes, as old transfers did.
std::string padded_to_block(std::string patch) {
  patch.resize((patch.size() / 128 + 1) * 128, '\x1A');
  return patch;
}

TEST(WholePatch, APatchThatIsNotWholeLeavesTheTargetAsItWas) {
  test_support::TempDir dir;
  const std::string target = random_bytes(100'000);
  struct Case {
    const char* name;
    std::string patch;
    std::string err;
  } cases[] = {
      {"70 zero bytes after the end marker", two_records() + std::string(70, '\0'), kTrailing},
      {"0x1A up to a block of 128", padded_to_block(two_records()), kTrailing},
      {"4 bytes after the end marker", two_records() + "\x01\x02\x03\x04", kTrailing},
      // Another tool's record at 0x454F46 reads as the end marker; its size and data follow.
      {"a record at the end marker's offset",
       PatchBuilder()
           .regular(0x10, "abc")
           .regular(0x454F46, std::string(40, 'z'))
           .end_marker()
           .bytes(),
       kTrailing},
      {"cut in a record head", two_records().substr(0, 5 + 8 + 4), kIncomplete},
      {"cut in a record's data", two_records().substr(0, 5 + 5 + 2), kIncomplete},
      {"cut in a run record", two_records().substr(0, 5 + 8 + 6), kIncomplete},
      {"no end marker", two_records().substr(0, two_records().size() - 3), kIncomplete},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(dir.file("p.ips"), c.patch);
    write_file(dir.file("t.bin"), target);
    const test_support::ProcessResult result =
        run_program({VTIPS_PATH, "a", "p.ips", "t.bin"}, {dir.path()});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, c.err);
    EXPECT_TRUE(read_file(dir.file("t.bin")) == target) << "the target was changed";
    EXPECT_EQ(read_file(dir.file("p.ips")), c.patch);
  }
}

TEST(WholePatch, APatchIsNeverAppliedToItself) {
  test_support::TempDir dir;
  const std::string patch = PatchBuilder().run(0, 0xFFFF, 'x').end_marker().bytes();
  struct Case {
    const char* name;
    std::string target;
  } cases[] = {
      {"the same name", "p.ips"},
      {"another spelling of the name", "./p.ips"},
      {"the full path", dir.file("p.ips")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(dir.file("p.ips"), patch);
    const test_support::ProcessResult result =
        run_program({VTIPS_PATH, "a", "p.ips", c.target}, {dir.path()});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err,
              "p.ips: le patch ne peut pas s'appliquer à lui-même (" + c.target + ")\n");
    EXPECT_EQ(read_file(dir.file("p.ips")), patch);
  }
}

}  // namespace
