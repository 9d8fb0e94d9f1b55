// The player's folder: a given file kept under its name as CP437 spells it, in place of the last.
#include "front_end/web/player_folder.h"

#include <gtest/gtest.h>

#include "front_end/core/cp437.h"
#include "tests/support/test_support.h"

namespace front_end {
namespace {

using test_support::file_exists;
using test_support::read_file;

TEST(PlayerFolder, KeepsAFileUnderItsName) {
  const test_support::TempDir dir;
  PlayerFolder folder(dir.file("player"));
  const std::string bytes("\x00\x01\xff rom", 7);
  const struct {
    std::string given;  // UTF-8, as the browser names the file
    std::string kept;   // UTF-8 on disk
  } cases[] = {
      {"korvath.sfc", "korvath.sfc"},
      {"Rom européenne (1).smc", "Rom européenne (1).smc"},
      {"ロム.sfc", "??.sfc"},  // what CP437 cannot spell
      {"C:\\roms\\krv.smc", "krv.smc"},
      {"../krv.smc", "krv.smc"},
      {"..", "rom"},
      {"", "rom"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    const std::string name = folder.keep(c.given, bytes.data(), bytes.size());
    EXPECT_EQ(utf8_from_cp437(name), c.kept);
    EXPECT_EQ(folder.given(), name);
    EXPECT_EQ(read_file(dir.file("player/" + c.kept)), bytes);
  }
  EXPECT_FALSE(file_exists(dir.file("krv.smc")));
}

TEST(PlayerFolder, TheFileGivenBeforeGoes) {
  const test_support::TempDir dir;
  PlayerFolder folder(dir.file("player"));
  folder.keep("first.smc", "1", 1);
  folder.keep("second.smc", "22", 2);
  EXPECT_FALSE(file_exists(dir.file("player/first.smc")));
  EXPECT_EQ(read_file(dir.file("player/second.smc")), "22");
  folder.keep("second.smc", "333", 3);  // the same name again: replaced whole
  EXPECT_EQ(read_file(dir.file("player/second.smc")), "333");
}

TEST(PlayerFolder, AFileThatCannotBeWrittenLeavesNothing) {
  const test_support::TempDir dir;
  PlayerFolder folder(dir.file("player"));
  folder.keep("first.smc", "1", 1);
  // A folder in the way: the file cannot take that name.
  std::filesystem::create_directory(dir.file("player/blocked.smc"));
  EXPECT_EQ(folder.keep("blocked.smc", "2", 1), "");
  EXPECT_EQ(folder.given(), "");
  EXPECT_FALSE(file_exists(dir.file("player/first.smc")));
}

}  // namespace
}  // namespace front_end
