// Applying patches to real files with the real program.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "tests/data/named_patches.h"
#include "tests/support/test_support.h"
#include "tests/vtips/patch_builder.h"

namespace {

using vtips_test::PatchBuilder;

using test_data::kSixteen;
using test_data::named_patch;

// These are the exact standard-error texts; kSuccess starts with a newline because each progress
// line ends in a carriage return.
const std::string kApplying = "Application de p.ips...\n";
const std::string kSuccess = "\nPatch appliqué avec succès !\n";
const std::string kIncomplete = "p.ips: erreur indeterminée, procédure incomplète\n";
const std::string kInvalid = "p.ips: Format de patch invalide\n";

// Runs `vtips a p.ips t.bin` in a fresh folder; t.bin holds `target` unless it is nullopt.
struct Applied {
  test_support::ProcessResult run;
  std::optional<std::string> target;  // t.bin afterwards; nullopt: there is none
};
Applied apply_patch_file(const std::string& patch, const std::optional<std::string>& target) {
  // The folder is removed when the function returns, so the target is read into the result before
  // that.
  test_support::TempDir dir;
  test_support::write_file(dir.file("p.ips"), patch);
  // With nullopt no target file is written, for the cases where the tool must cope with its
  // absence.
  if (target) test_support::write_file(dir.file("t.bin"), *target);
  test_support::RunOptions options;
  options.working_directory = dir.path();
  Applied applied;
  // Running inside the folder with relative names makes the tool's messages say "p.ips" and
  // "t.bin".
  applied.run = test_support::run_program({VTIPS_PATH, "a", "p.ips", "t.bin"}, options);
  // The target is read only if it exists afterwards, so a case can check that the tool created
  // none.
  if (test_support::file_exists(dir.file("t.bin"))) {
    applied.target = test_support::read_file(dir.file("t.bin"));
  }
  return applied;
}

// Every named patch on the 16-byte target: the status, every line written and the bytes left.
TEST(ApplyPatch, EachPatchLeavesTheTargetAsTheFormatSays) {
  for (const test_data::NamedPatch& patch : test_data::named_patches()) {
    SCOPED_TRACE(patch.name);
    const Applied applied = apply_patch_file(patch.bytes, kSixteen);
    // Each named patch carries its expected exit status, standard error text and resulting bytes.
    EXPECT_EQ(applied.run.exit_status, patch.apply.status);
    EXPECT_EQ(applied.run.err, patch.apply.err);
    // Standard output must stay empty: all progress and errors go to standard error.
    EXPECT_EQ(applied.run.out, "");
    ASSERT_TRUE(applied.target);
    // EXPECT_TRUE with only the sizes in the message keeps a mismatch from dumping both byte
    // strings.
    EXPECT_TRUE(*applied.target == patch.apply.result)
        << applied.target->size() << " bytes, expected " << patch.apply.result.size();
  }
}

// The same patches where the target matters: another target, or none at all.
TEST(ApplyPatch, TheTargetOrItsAbsenceAsTheFormatSays) {
  // The expected result follows the example's log: the first 0x200 bytes, three bytes at 0x10, and
  // a run of 0x20 0xFF bytes at 0x100.
  const std::string long_target(1000, 'x');
  std::string long_result = long_target.substr(0, 0x200);
  long_result.replace(0x10, 3, "\x01\x02\x03");
  long_result.replace(0x100, 0x20, std::string(0x20, '\xFF'));
  // An empty optional target means no file is written, and an empty optional result means the file
  // must not exist afterwards.
  const struct {
    const char* name;
    std::string patch;
    std::optional<std::string> target;  // nullopt: no target file
    int status;
    std::string err;
    std::optional<std::string> result;  // nullopt: the target must not exist
  } cases[] = {
      {"the example on a long file cuts it to 512", named_patch("example").bytes, long_target, 0,
       kApplying + "regular  000010 0003\rCalcul      000100 0020\rtruncate 000200     " + kSuccess,
       long_result},
      {"0x1A, CR and LF are bytes like any other",
       PatchBuilder().regular(1, "\x1A\n\r\x1A").run(0x10, 2, 0x1A).end_marker().bytes(),
       "\x1A\r\n3456789abcdef", 0,
       kApplying + "regular  000001 0004\rCalcul      000010 0002\r" + kSuccess,
       "\x1A\x1A\n\r\x1A"
       "56789abcdef\x1A\x1A"},
      {"a missing target is not created", named_patch("header_and_end_marker").bytes, std::nullopt,
       1, "t.bin: No such file or directory\n", std::nullopt},
      {"a wrong header never opens the target", "PATCx", std::nullopt, 1, kInvalid, std::nullopt},
      {"a cut patch with a missing target: the patch is reported",
       named_patch("no_end_marker").bytes, std::nullopt, 1, kIncomplete, std::nullopt},
  };
  // Each case runs in its own fresh folder through apply_patch_file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Applied applied = apply_patch_file(c.patch, c.target);
    EXPECT_EQ(applied.run.exit_status, c.status);
    EXPECT_EQ(applied.run.err, c.err);
    EXPECT_EQ(applied.target, c.result);
  }
}

TEST(ApplyPatch, MissingPatchIsReportedWithItsName) {
  test_support::TempDir dir;
  test_support::write_file(dir.file("t.bin"), kSixteen);
  const test_support::ProcessResult result =
      test_support::run_program({VTIPS_PATH, "a", "p.ips", "t.bin"}, {dir.path()});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err, "p.ips: No such file or directory\n");
  // A missing patch must leave the target unchanged.
  EXPECT_EQ(test_support::read_file(dir.file("t.bin")), kSixteen);
}

TEST(ApplyPatch, HighestOffsetIsReached) {
  test_support::TempDir dir;
  // 0xFFFFFF is the highest offset that 3 bytes can hold; a 2-byte run there on an empty target
  // gives a length of 0x1000001.
  test_support::write_file(dir.file("p.ips"),
                           PatchBuilder().run(0xFFFFFF, 2, 'E').end_marker().bytes());
  test_support::write_file(dir.file("t.bin"), "");
  const test_support::ProcessResult result =
      test_support::run_program({VTIPS_PATH, "a", "p.ips", "t.bin"}, {dir.path()});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, kApplying + "Calcul      FFFFFF 0002\r" + kSuccess);
  const std::string patched = test_support::read_file(dir.file("t.bin"));
  ASSERT_EQ(patched.size(), 0x1000001u);
  // Everything before the run is zero fill.
  EXPECT_EQ(patched.find_first_not_of('\0'), 0xFFFFFFu);
  EXPECT_EQ(patched.substr(0xFFFFFF), "EE");
}

TEST(ApplyPatch, SamplePatchGivesTheTranslatedImage) {
  test_support::TempDir dir;
  // The source image is copied into the temporary folder, so the sample file itself is never
  // patched.
  test_support::write_file(dir.file("zozez.smc"), test_support::read_file(SAMPLE_DIR "/krv.smc"));
  const test_support::ProcessResult result =
      test_support::run_program({VTIPS_PATH, "a", SAMPLE_DIR "/zozez.ips", dir.file("zozez.smc")});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_NE(result.err.find("Patch appliqué avec succès !\n"), std::string::npos);
  const std::string patched = test_support::read_file(dir.file("zozez.smc"));
  // The size is checked on its own before the full comparison, so a length mismatch shows plainly.
  EXPECT_EQ(patched.size(), 2'621'952u);
  EXPECT_EQ(patched[0], '\x40');
  EXPECT_TRUE(patched == test_support::read_file(SAMPLE_DIR "/zozez_translated.smc"));
}

}  // namespace
