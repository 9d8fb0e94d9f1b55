// Applying patches to real files with the real program.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "tests/support/test_support.h"
#include "tests/vtips/patch_builder.h"

namespace {

using test_support::bytes;
using vtips_test::PatchBuilder;

const std::string kSixteen = "0123456789abcdef";
const std::string kApplying = "Application de p.ips...\n";
const std::string kSuccess = "\nPatch appliqué avec succès !\n";
const std::string kIncomplete = "p.ips: erreur indeterminée, procédure incomplète\n";
const std::string kInvalid = "p.ips: Format de patch invalide\n";
const std::string kTrailing = "p.ips: octets en trop après la marque de fin \"EOF\" (3 au plus)\n";

std::string zeros(size_t n) {
  return std::string(n, '\0');
}

// The example patch: 01 02 03 at 0x10, 0x20 x FF at 0x100, truncation to 0x200.
std::string example_patch() {
  return PatchBuilder()
      .regular(0x10, "\x01\x02\x03")
      .run(0x100, 0x20, 0xFF)
      .end_marker()
      .number(0x200, 3)
      .bytes();
}

std::string example_result(const std::string& start) {
  std::string out = start;
  out.resize(std::max<size_t>(out.size(), 0x13), '\0');
  out.replace(0x10, 3, "\x01\x02\x03");
  out.resize(std::max<size_t>(out.size(), 0x120), '\0');
  out.replace(0x100, 0x20, std::string(0x20, '\xFF'));
  out.resize(0x200, '\0');
  return out;
}

struct ApplyCase {
  const char* name;
  std::string patch;
  std::optional<std::string> target;  // nullopt: no target file
  int status;
  std::string err;
  std::optional<std::string> result;  // nullopt: the target must not exist
};

std::vector<ApplyCase> apply_cases() {
  const std::string long_target(1000, 'x');
  return {
      {"example on a short file", example_patch(), kSixteen, 0,
       kApplying + "regular  000010 0003\rCalcul      000100 0020\rtruncate 000200     " + kSuccess,
       example_result(kSixteen)},
      {"example on a long file is cut to 512", example_patch(), long_target, 0,
       kApplying + "regular  000010 0003\rCalcul      000100 0020\rtruncate 000200     " + kSuccess,
       example_result(long_target)},
      {"header and end marker change nothing", "PATCHEOF", kSixteen, 0, kApplying + kSuccess,
       kSixteen},
      {"lower-case header", "patchEOF", kSixteen, 1, kInvalid, kSixteen},
      {"wrong header never opens the target", "PATCx", std::nullopt, 1, kInvalid, std::nullopt},
      {"shorter than a header", "PAT", kSixteen, 1, kInvalid, kSixteen},
      {"empty patch", "", kSixteen, 1, kInvalid, kSixteen},
      {"header alone is incomplete", "PATCH", kSixteen, 1, kIncomplete, kSixteen},
      // More than a truncation length after the end marker: nothing is applied.
      {"records after the end marker refuse the patch",
       PatchBuilder().regular(0, "A").end_marker().regular(0x10, "B").end_marker().bytes(),
       kSixteen, 1, kTrailing, kSixteen},
      {"one byte after the end marker: no truncation",
       PatchBuilder().end_marker().raw("\x00").bytes(), kSixteen, 0, kApplying + kSuccess,
       kSixteen},
      {"two bytes after the end marker: no truncation",
       PatchBuilder().end_marker().raw(bytes({0, 0})).bytes(), kSixteen, 0, kApplying + kSuccess,
       kSixteen},
      {"four bytes after the end marker refuse the patch",
       PatchBuilder().end_marker().raw(bytes({0, 0, 4, 0x7F})).bytes(), kSixteen, 1, kTrailing,
       kSixteen},
      {"truncation length 0 empties the file", PatchBuilder().end_marker().number(0, 3).bytes(),
       kSixteen, 0, kApplying + "truncate 000000     " + kSuccess, ""},
      {"record at the end appends without fill",
       PatchBuilder().regular(16, "XY").end_marker().bytes(), kSixteen, 0,
       kApplying + "regular  000010 0002\r" + kSuccess, kSixteen + "XY"},
      {"record beyond the end fills with zeros",
       PatchBuilder().regular(0x100, "Z").end_marker().bytes(), kSixteen, 0,
       kApplying + "regular  000100 0001\r" + kSuccess, kSixteen + zeros(240) + "Z"},
      {"run of count 0 beyond the end still fills",
       PatchBuilder().run(0x20, 0, 0xAA).end_marker().bytes(), kSixteen, 0,
       kApplying + "Calcul      000020 0000\r" + kSuccess, kSixteen + zeros(16)},
      {"run of count 1 writes one byte", PatchBuilder().run(3, 1, 'R').end_marker().bytes(),
       kSixteen, 0, kApplying + "Calcul      000003 0001\r" + kSuccess, "012R456789abcdef"},
      {"overlapping records: the later wins",
       PatchBuilder().regular(2, "AAAA").run(4, 3, 'B').regular(1, "C").end_marker().bytes(),
       kSixteen, 0,
       kApplying + "regular  000002 0004\rCalcul      000004 0003\rregular  000001 0001\r" +
           kSuccess,
       "0CAABBB789abcdef"},
      {"0x1A, CR and LF are bytes like any other",
       PatchBuilder().regular(1, "\x1A\n\r\x1A").run(0x10, 2, 0x1A).end_marker().bytes(),
       "\x1A\r\n3456789abcdef", 0,
       kApplying + "regular  000001 0004\rCalcul      000010 0002\r" + kSuccess,
       "\x1A\x1A\n\r\x1A"
       "56789abcdef\x1A\x1A"},
      {"records out of order", PatchBuilder().regular(10, "K").regular(0, "L").end_marker().bytes(),
       kSixteen, 0, kApplying + "regular  00000A 0001\rregular  000000 0001\r" + kSuccess,
       "L123456789Kbcdef"},
      {"missing target is not created", "PATCHEOF", std::nullopt, 1,
       "t.bin: No such file or directory\n", std::nullopt},
      // A patch that is not whole is refused before the target is opened.
      {"no end marker: no record is applied", PatchBuilder().regular(0, "Q").bytes(), kSixteen, 1,
       kIncomplete, kSixteen},
      {"ends in a record head: nothing is done, not even the fill",
       PatchBuilder().regular(0, "Q").number(0x100, 3).number(0, 2).number(5, 2).bytes(), kSixteen,
       1, kIncomplete, kSixteen},
      {"ends in an offset", PatchBuilder().raw(bytes({0, 1})).bytes(), kSixteen, 1, kIncomplete,
       kSixteen},
      {"ends in regular data: no fill, no byte",
       PatchBuilder().number(0x20, 3).number(4, 2).raw("ab").bytes(), kSixteen, 1, kIncomplete,
       kSixteen},
      {"cut patch with a missing target: the patch is reported",
       PatchBuilder().regular(0, "Q").bytes(), std::nullopt, 1, kIncomplete, std::nullopt},
  };
}

TEST(ApplyPatch, EachPatchLeavesTheTargetAsTheFormatSays) {
  for (const ApplyCase& c : apply_cases()) {
    SCOPED_TRACE(c.name);
    test_support::TempDir dir;
    test_support::write_file(dir.file("p.ips"), c.patch);
    if (c.target) test_support::write_file(dir.file("t.bin"), *c.target);
    const test_support::ProcessResult result =
        test_support::run_program({VTIPS_PATH, "a", "p.ips", "t.bin"}, {dir.path()});
    EXPECT_EQ(result.exit_status, c.status);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
    if (c.result) {
      EXPECT_EQ(test_support::read_file(dir.file("t.bin")), *c.result);
    } else {
      EXPECT_FALSE(test_support::file_exists(dir.file("t.bin")));
    }
  }
}

TEST(ApplyPatch, MissingPatchIsReportedWithItsName) {
  test_support::TempDir dir;
  test_support::write_file(dir.file("t.bin"), kSixteen);
  const test_support::ProcessResult result =
      test_support::run_program({VTIPS_PATH, "a", "p.ips", "t.bin"}, {dir.path()});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err, "p.ips: No such file or directory\n");
  EXPECT_EQ(test_support::read_file(dir.file("t.bin")), kSixteen);
}

TEST(ApplyPatch, HighestOffsetIsReached) {
  test_support::TempDir dir;
  test_support::write_file(dir.file("p.ips"),
                           PatchBuilder().run(0xFFFFFF, 2, 'E').end_marker().bytes());
  test_support::write_file(dir.file("t.bin"), "");
  const test_support::ProcessResult result =
      test_support::run_program({VTIPS_PATH, "a", "p.ips", "t.bin"}, {dir.path()});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, kApplying + "Calcul      FFFFFF 0002\r" + kSuccess);
  const std::string patched = test_support::read_file(dir.file("t.bin"));
  ASSERT_EQ(patched.size(), 0x1000001u);
  EXPECT_EQ(patched.find_first_not_of('\0'), 0xFFFFFFu);
  EXPECT_EQ(patched.substr(0xFFFFFF), "EE");
}

TEST(ApplyPatch, SamplePatchGivesTheTranslatedImage) {
  test_support::TempDir dir;
  test_support::write_file(dir.file("zozez.smc"), test_support::read_file(SAMPLE_DIR "/krv.smc"));
  const test_support::ProcessResult result =
      test_support::run_program({VTIPS_PATH, "a", SAMPLE_DIR "/zozez.ips", dir.file("zozez.smc")});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_NE(result.err.find("Patch appliqué avec succès !\n"), std::string::npos);
  const std::string patched = test_support::read_file(dir.file("zozez.smc"));
  EXPECT_EQ(patched.size(), 2'621'952u);
  EXPECT_EQ(patched[0], '\x40');
  EXPECT_TRUE(patched == test_support::read_file(SAMPLE_DIR "/zozez_translated.smc"));
}

}  // namespace
