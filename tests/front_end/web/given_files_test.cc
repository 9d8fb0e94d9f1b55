// The files given to the page: each kept under its name in the player's folder, beside the others
// given with it and in place of the set given before, and named as given even when nothing could
// be kept.
#include "front_end/web/given_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/test_support.h"

namespace front_end {
namespace {

using test_support::file_exists;
using test_support::read_file;

std::ptrdiff_t entries(const std::string& folder) {
  return std::distance(std::filesystem::directory_iterator(folder),
                       std::filesystem::directory_iterator());
}

TEST(GivenFiles, KeepsAFileUnderItsName) {
  const test_support::TempDir dir;
  GivenFiles files(dir.file("player"));
  EXPECT_TRUE(files.names().empty());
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
    files.start_set();
    EXPECT_TRUE(files.keep(c.given, GivenKind::kFile, bytes.data(), bytes.size()));
    EXPECT_EQ(files.names(), std::vector<std::string>{c.kept});
    EXPECT_EQ(read_file(dir.file("player/" + c.kept)), bytes);
    EXPECT_EQ(entries(dir.file("player")), 1) << "the set given before is gone";
  }
  EXPECT_FALSE(file_exists(dir.file("krv.smc")));
}

// Several files given at once stand side by side, named in byte order; the same name again in a
// set is replaced whole.
TEST(GivenFiles, ASetOfFiles) {
  const test_support::TempDir dir;
  GivenFiles files(dir.file("player"));
  files.start_set();
  files.keep("zozez.zip", GivenKind::kFile, "z", 1);
  files.keep("krv.smc", GivenKind::kFile, "22", 2);
  files.keep("Korvath.sfc", GivenKind::kFile, "k", 1);
  files.keep("krv.smc", GivenKind::kFile, "333", 3);
  EXPECT_EQ(files.names(), (std::vector<std::string>{"Korvath.sfc", "krv.smc", "zozez.zip"}));
  EXPECT_EQ(read_file(dir.file("player/krv.smc")), "333");
  EXPECT_EQ(entries(dir.file("player")), 3);
  files.start_set();
  EXPECT_TRUE(files.names().empty());
  EXPECT_EQ(entries(dir.file("player")), 0);
}

// A folder dropped stands in the folder as a folder; a file that could not be read stands nowhere;
// either keeps its name in the set, so that the installer says what it found under it.
TEST(GivenFiles, AFolderOrAnUnreadableFileIsNamedAmongTheSet) {
  const test_support::TempDir dir;
  GivenFiles files(dir.file("player"));
  files.start_set();
  files.keep("first.smc", GivenKind::kFile, "1", 1);
  files.start_set();
  EXPECT_TRUE(files.keep("roms", GivenKind::kFolder, nullptr, 0));
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("player/roms")));
  EXPECT_FALSE(file_exists(dir.file("player/first.smc")));
  EXPECT_TRUE(files.keep("gone.smc", GivenKind::kUnreadable, nullptr, 0));
  EXPECT_FALSE(file_exists(dir.file("player/gone.smc")));
  EXPECT_EQ(files.names(), (std::vector<std::string>{"gone.smc", "roms"}));
  files.start_set();
  EXPECT_FALSE(std::filesystem::exists(dir.file("player/roms")));
}

TEST(GivenFiles, AFileThatCannotBeWrittenLeavesNothing) {
  const test_support::TempDir dir;
  GivenFiles files(dir.file("player"));
  // Something in the way that is not a file given: the file cannot take that name.
  std::filesystem::create_directories(dir.file("player/blocked.smc/inside"));
  files.start_set();
  EXPECT_FALSE(files.keep("blocked.smc", GivenKind::kFile, "2", 1));
  EXPECT_EQ(files.names(), std::vector<std::string>{"blocked.smc"}) << "still a name given";
}

}  // namespace
}  // namespace front_end
