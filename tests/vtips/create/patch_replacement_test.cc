// A new patch takes the place of an earlier one of its name only when whole,
// and leaves no other file beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/support/test_support.h"

namespace {

using test_support::read_file;
using test_support::run_program;
using test_support::write_file;

std::set<std::string> names_in(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(PatchReplacement, ANewPatchReplacesAnEarlierOneWhole) {
  test_support::TempDir dir;
  write_file(dir.file("s.bin"), "0123456789");
  write_file(dir.file("t.bin"), "01xy456789");
  write_file(dir.file("out.ips"), std::string(100'000, 'e'));
  const test_support::ProcessResult result =
      run_program({VTIPS_PATH, "c", "out.ips", "s.bin", "t.bin"}, {dir.path()});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, "Création de out.ips...\n000002 000002\r\nPatch crée avec succès !\n");
  EXPECT_EQ(read_file(dir.file("out.ips")), std::string("PATCH\0\0\x02\0\x02xyEOF", 15));
  EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"s.bin", "t.bin", "out.ips"}));
}

}  // namespace
