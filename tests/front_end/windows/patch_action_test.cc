// The patch action on Windows, in a temporary folder with the real assembled
// zozez.exe, its command lines run by the system's cmd.exe.
#include "front_end/installer/patch_action.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "distribution/assembly.h"
#include "distribution/image_knowledge.h"
#include "front_end/core/folder_guard.h"
#include "front_end/core/native_system.h"
#include "front_end/installer/distribution_layout.h"
#include "front_end/installer/menu.h"
#include "front_end/installer/texts.h"
#include "tests/front_end/patch_action_fixture.h"
#include "tests/support/scripted_io.h"
#include "tests/support/test_support.h"

namespace front_end {
namespace {

using test_support::file_exists;
using test_support::read_file;
using test_support::write_file;

class WindowsPatchActionTest : public PatchActionFixture {
 protected:
  void SetUp() override {
    // The system's own interpreter, as on a player's machine.
    ::SetEnvironmentVariableW(L"COMSPEC", nullptr);
    // The sample image is known as the assembled zozez.exe knows it.
    lay_out(distribution::know_image(kImage, kPatch));
  }
};

TEST_F(WindowsPatchActionTest, MakesTheTranslatedImageAndCleansUp) {
  write_file("krv.smc", kImage);
  leave_stale_outputs();
  keys.add("\r");
  EXPECT_THROW(run_front_end(platform), NoMoreKeys);
  EXPECT_TRUE(read_file("zozez.smc") == kTranslated);
  EXPECT_TRUE(read_file("krv.smc") == kImage);
  EXPECT_FALSE(file_exists("vtips.exe"));
  EXPECT_FALSE(file_exists("zozez.ips"));
  EXPECT_TRUE(read_file("zozez.exe") == kDistribution);
  EXPECT_EQ(row(6), "Application de zozez.ips...");
  EXPECT_NE(screen.dump().find("\nPatch appliqué avec succès !"), std::string::npos)
      << screen.dump();
  EXPECT_EQ(screen.cell(11, 32).attribute, 0x1F);
  EXPECT_FALSE(bell_rang());
}

TEST_F(WindowsPatchActionTest, ImageOfAnotherLengthIsRefusedAndNothingIsTouched) {
  const struct {
    const char* name;
    std::string image;
  } cases[] = {
      {"one byte short", kImage.substr(0, kImage.size() - 1)},
      {"one byte more", kImage + "x"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file("krv.smc", c.image);
    leave_stale_outputs();
    output.text.clear();
    run_patch_action(platform, texts);
    EXPECT_TRUE(bell_rang());
    EXPECT_EQ(row(6).substr(0, 23), "La rom (krv.smc) est in");
    EXPECT_EQ(read_file("zozez.smc"), "stale translated image");
    EXPECT_TRUE(read_file("vtips.exe") == kTool);
    EXPECT_TRUE(read_file("krv.smc") == c.image);
  }
}

// The lock of another installer in the folder stops the action; reading the image does not
// stop the lock's holder.
TEST_F(WindowsPatchActionTest, ImageLockedByAnotherInstallerIsRefused) {
  write_file("krv.smc", kImage);
  leave_stale_outputs();
  {
    const ExclusiveLock other_installer("krv.smc");
    ASSERT_TRUE(other_installer.held());
    run_patch_action(platform, texts);
    EXPECT_TRUE(bell_rang());
    EXPECT_EQ(row(6).substr(0, 40), "Une autre installation est en cours dans");
    EXPECT_EQ(read_file("zozez.smc"), "stale translated image");
  }
  output.text.clear();
  run_patch_action(platform, texts);
  EXPECT_FALSE(bell_rang());
  EXPECT_TRUE(read_file("zozez.smc") == kTranslated);
}

// A headerless dump under a name of its own, made read-only: found by its content, and the
// result is a file that can be written, which the next run replaces.
TEST_F(WindowsPatchActionTest, ReadOnlyHeaderlessDumpGivesAWritableResult) {
  write_file("Korvath (Japan).sfc", kImage.substr(512));
  ASSERT_TRUE(::SetFileAttributesW(L"Korvath (Japan).sfc", FILE_ATTRIBUTE_READONLY));
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    output.text.clear();
    run_patch_action(platform, texts);
    EXPECT_FALSE(bell_rang()) << screen.dump();
    EXPECT_EQ(row(6), "Rom utilisée : Korvath (Japan).sfc");
    EXPECT_TRUE(read_file("zozez.smc") == kTranslated);
    EXPECT_EQ(::GetFileAttributesW(L"zozez.smc") & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_FALSE(file_exists("zozez.tmp"));
  }
  ::SetFileAttributesW(L"Korvath (Japan).sfc", FILE_ATTRIBUTE_NORMAL);
}

// A folder named like the tool is refused before any command line runs: cmd's del would ask
// about a folder, and nothing may wait for an answer.
TEST_F(WindowsPatchActionTest, FolderNamedLikeThePieceIsRefusedAtOnce) {
  write_file("krv.smc", kImage);
  ASSERT_TRUE(::CreateDirectoryW(L"vtips.exe", nullptr));
  run_patch_action(platform, texts);
  EXPECT_TRUE(bell_rang());
  EXPECT_EQ(row(6).rfind("Le fichier vtips.exe n'a pas été créé par l'installation", 0), 0u);
  EXPECT_FALSE(file_exists("zozez.smc"));
  ::RemoveDirectoryW(L"vtips.exe");
}

}  // namespace
}  // namespace front_end
