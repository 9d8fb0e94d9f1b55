// The patch action on Windows, in a temporary folder with the real assembled
// zozez.exe, its tool's line run by the system's cmd.exe.
#include "front_end/installer/patch_action.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "distribution/image_knowledge.h"
#include "front_end/core/native_system.h"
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

// The translated image, and the player's files under the names the installer works with as they
// were; no work folder left.
TEST_F(WindowsPatchActionTest, MakesTheTranslatedImageAndTouchesNothingElse) {
  write_file("krv.smc", kImage);
  write_file("zozez.ips", kPatch);
  write_file("vtips.exe", "my tool");
  write_file("zozez.tmp", "my notes");
  keys.add("\r");
  EXPECT_THROW(run_front_end(platform, system()), NoMoreKeys);
  EXPECT_TRUE(read_file("zozez.smc") == kTranslated);
  EXPECT_TRUE(read_file("krv.smc") == kImage);
  EXPECT_TRUE(read_file("zozez.ips") == kPatch);
  EXPECT_EQ(read_file("vtips.exe"), "my tool");
  EXPECT_EQ(read_file("zozez.tmp"), "my notes");
  EXPECT_TRUE(work_folders_left().empty());
  EXPECT_EQ(row(6), "Application de zozez.ips...");
  EXPECT_NE(screen.dump().find("\nPatch appliqué avec succès !"), std::string::npos)
      << screen.dump();
  EXPECT_EQ(screen.cell(11, 32).attribute, 0x1F);
  EXPECT_FALSE(bell_rang());
}

// Names in any script, found in the folder or given (dropped), are used and shown with "?" for
// what code page 437 cannot show.
TEST_F(WindowsPatchActionTest, NamesOutsideCodePage437) {
  const struct {
    const char* name;
    std::string given;
    std::string shown;
  } cases[] = {
      {"コルヴァス ★.sfc", "", "Rom utilisée : ????? ?.sfc"},
      {"Korvath – Épopée.sfc", "Korvath – Épopée.sfc", "Rom utilisée : Korvath ? Épopée.sfc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    empty_current_folder();
    write_file(c.name, kImage.substr(512));
    output.text.clear();
    patch(c.given);
    EXPECT_FALSE(bell_rang()) << screen.dump();
    EXPECT_EQ(row(6), c.shown);
    EXPECT_TRUE(read_file("zozez.smc") == kTranslated);
  }
}

TEST_F(WindowsPatchActionTest, WrongDumpIsRefusedAndNothingIsTouched) {
  std::string spoilt = kImage;
  spoilt[1000] ^= 0x55;
  for (const std::string& image : {kImage.substr(0, kImage.size() - 1), spoilt}) {
    write_file("krv.smc", image);
    write_file("zozez.smc", "earlier result");
    output.text.clear();
    patch();
    EXPECT_TRUE(bell_rang());
    EXPECT_EQ(row(6).substr(0, 23), "La rom (krv.smc) est in");
    EXPECT_EQ(read_file("zozez.smc"), "earlier result");
    EXPECT_TRUE(read_file("krv.smc") == image);
    EXPECT_TRUE(work_folders_left().empty());
  }
}

// While another installer works in the folder, the action refuses; once it is done, the action
// goes through.
TEST_F(WindowsPatchActionTest, FolderLockedByAnotherInstallerIsRefused) {
  write_file("krv.smc", kImage);
  std::unique_ptr<FolderLock> other = open_current_folder()->lock();
  ASSERT_NE(other, nullptr);
  patch();
  EXPECT_TRUE(bell_rang());
  EXPECT_EQ(row(6).substr(0, 40), "Une autre installation est en cours dans");
  EXPECT_FALSE(file_exists("zozez.smc"));
  other.reset();
  output.text.clear();
  patch();
  EXPECT_FALSE(bell_rang()) << screen.dump();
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
    patch();
    EXPECT_FALSE(bell_rang()) << screen.dump();
    EXPECT_EQ(row(6), "Rom utilisée : Korvath (Japan).sfc");
    EXPECT_TRUE(read_file("zozez.smc") == kTranslated);
    EXPECT_EQ(::GetFileAttributesW(L"zozez.smc") & FILE_ATTRIBUTE_READONLY, 0u);
  }
  ::SetFileAttributesW(L"Korvath (Japan).sfc", FILE_ATTRIBUTE_NORMAL);
}

// A folder named zozez.smc is never replaced: the tool's success line gives way to the line
// that says so, and nothing is left.
TEST_F(WindowsPatchActionTest, FolderNamedLikeTheResultIsNotReplaced) {
  write_file("krv.smc", kImage);
  ASSERT_TRUE(::CreateDirectoryW(L"zozez.smc", nullptr));
  patch();
  EXPECT_TRUE(bell_rang());
  const std::string dump = screen.dump();
  EXPECT_NE(dump.find("Le résultat n'a pas pu prendre le nom zozez.smc"), std::string::npos)
      << dump;
  EXPECT_EQ(dump.find("succès"), std::string::npos);
  EXPECT_TRUE(work_folders_left().empty());
  ::RemoveDirectoryW(L"zozez.smc");
}

}  // namespace
}  // namespace front_end
