// The files given to the page: each kept under its name in the player's folder, in place of the
// one given before, and named as the image given even when nothing could be kept.
#include "front_end/web/given_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/test_support.h"

namespace front_end {
namespace {

using test_support::file_exists;
using test_support::read_file;

TEST(GivenFiles, KeepsAFileUnderItsName) {
  const test_support::TempDir dir;
  GivenFiles files(dir.file("player"));
  EXPECT_FALSE(files.given().given());
  const std::string bytes("\x00\x01\xff rom", 7);
  const struct {
    std::string given;  // UTF-8, as the browser names the file
    std::string kept;   // its name in the folder
  } cases[] = {
      {"korvath.sfc", "korvath.sfc"},
      {"Rom européenne (1).smc", "Rom européenne (1).smc"},
      {"コルヴァス.sfc", "コルヴァス.sfc"},
      {"C:\\roms\\krv.smc", "krv.smc"},
      {"../krv.smc", "krv.smc"},
      {"..", "rom"},
      {"", "rom"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_TRUE(files.keep(c.given, GivenKind::kFile, bytes.data(), bytes.size()));
    EXPECT_EQ(files.given().name, c.kept);
    EXPECT_EQ(files.given().as_given, c.kept);
    EXPECT_FALSE(files.given().folder_missing);
    EXPECT_EQ(read_file(dir.file("player/" + c.kept)), bytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("player")),
                            std::filesystem::directory_iterator()),
              1)
        << "the file given before is gone";
  }
  EXPECT_FALSE(file_exists(dir.file("krv.smc")));
}

TEST(GivenFiles, TheSameNameAgainIsReplacedWhole) {
  const test_support::TempDir dir;
  GivenFiles files(dir.file("player"));
  files.keep("rom.smc", GivenKind::kFile, "22", 2);
  files.keep("rom.smc", GivenKind::kFile, "333", 3);
  EXPECT_EQ(read_file(dir.file("player/rom.smc")), "333");
}

// A folder dropped stands in the folder as a folder; a file that could not be read stands nowhere;
// either is the image given, so that the installer says what it found under its name.
TEST(GivenFiles, AFolderOrAnUnreadableFileIsTheImageGiven) {
  const test_support::TempDir dir;
  GivenFiles files(dir.file("player"));
  files.keep("first.smc", GivenKind::kFile, "1", 1);
  EXPECT_TRUE(files.keep("roms", GivenKind::kFolder, nullptr, 0));
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("player/roms")));
  EXPECT_FALSE(file_exists(dir.file("player/first.smc")));
  EXPECT_EQ(files.given().name, "roms");
  EXPECT_TRUE(files.keep("gone.smc", GivenKind::kUnreadable, nullptr, 0));
  EXPECT_FALSE(std::filesystem::exists(dir.file("player/roms")));
  EXPECT_FALSE(file_exists(dir.file("player/gone.smc")));
  EXPECT_EQ(files.given().name, "gone.smc");
  EXPECT_FALSE(files.given().too_large);
}

// A file too large to read in the page is kept nowhere, and the image given says so, so that the
// installer refuses it by its size.
TEST(GivenFiles, AFileTooLargeToReadIsTheImageGivenBeingTooLarge) {
  const test_support::TempDir dir;
  GivenFiles files(dir.file("player"));
  files.keep("first.smc", GivenKind::kFile, "1", 1);
  EXPECT_TRUE(files.keep("set.zip", GivenKind::kTooLarge, nullptr, 0));
  EXPECT_FALSE(file_exists(dir.file("player/first.smc")));
  EXPECT_FALSE(file_exists(dir.file("player/set.zip")));
  EXPECT_EQ(files.given().name, "set.zip");
  EXPECT_TRUE(files.given().too_large);
  files.keep("next.smc", GivenKind::kFile, "2", 1);
  EXPECT_FALSE(files.given().too_large);
}

TEST(GivenFiles, AFileThatCannotBeWrittenLeavesNothing) {
  const test_support::TempDir dir;
  GivenFiles files(dir.file("player"));
  files.keep("first.smc", GivenKind::kFile, "1", 1);
  // Something in the way that is not the file given before: the file cannot take that name.
  std::filesystem::create_directories(dir.file("player/blocked.smc/inside"));
  EXPECT_FALSE(files.keep("blocked.smc", GivenKind::kFile, "2", 1));
  EXPECT_EQ(files.given().name, "blocked.smc") << "still the image given";
  EXPECT_FALSE(file_exists(dir.file("player/first.smc")));
}

}  // namespace
}  // namespace front_end
