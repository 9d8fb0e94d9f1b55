// Windows names one file in many ways: letter case, backslashes, "..". The
// patch may replace none of the compared files under any of them.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/test_support.h"

namespace {

using test_support::read_file;
using test_support::write_file;

TEST(SameFile, EverySpellingOfAComparedFileIsRefusedAsThePatch) {
  test_support::TempDir dir;
  write_file(dir.file("k.smc"), "source bytes");
  write_file(dir.file("t.smc"), "target bytes");
  std::filesystem::create_directory(dir.file("sub"));
  const std::vector<std::vector<std::string>> cases = {
      {"k.smc", "k.smc", "t.smc"},
      {"K.SMC", "k.smc", "t.smc"},
      {"sub\\..\\k.smc", "k.smc", "t.smc"},
      {".\\T.smc", "k.smc", "t.smc"},
      {dir.path() + "\\k.smc", "t.smc", "k.smc", "t.smc"},
  };
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(args[0]);
    std::vector<std::string> argv = {VTIPS_PATH, "c"};
    argv.insert(argv.end(), args.begin(), args.end());
    const test_support::ProcessResult result = test_support::run_program(argv, {dir.path()});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, args[0] + ": le patch ne peut pas remplacer un des fichiers comparés\n");
    EXPECT_EQ(read_file(dir.file("k.smc")), "source bytes");
    EXPECT_EQ(read_file(dir.file("t.smc")), "target bytes");
  }
}

}  // namespace
