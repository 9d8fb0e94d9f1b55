// The folder checks on Windows: one file through any name, and a lock that a
// second installer cannot take while reads go on.
#include "front_end/core/folder_guard.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/support/test_support.h"

namespace front_end {
namespace {

using test_support::read_file;
using test_support::write_file;

TEST(IsSameFile, Table) {
  test_support::CurrentFolder folder;
  write_file("krv.smc", "image");
  write_file("autre.smc", "image");
  ASSERT_TRUE(::CreateHardLinkW(L"lien.smc", L"krv.smc", nullptr));
  const struct {
    const char* first;
    const char* second;
    bool same;
  } cases[] = {
      {"krv.smc", "krv.smc", true},     {"krv.smc", "lien.smc", true},
      {"krv.smc", "KRV.SMC", true},     {"krv.smc", "autre.smc", false},
      {"krv.smc", "absent.smc", false}, {"absent.smc", "absent.smc", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " " + c.second);
    EXPECT_EQ(is_same_file(c.first, c.second), c.same);
  }
}

TEST(ExclusiveLock, OneHolderAtATimeAndReadsGoOn) {
  test_support::CurrentFolder folder;
  write_file("zozez.exe", "distribution");
  {
    ExclusiveLock first("zozez.exe");
    ASSERT_TRUE(first.held());
    ExclusiveLock second("zozez.exe");
    EXPECT_FALSE(second.held());
    EXPECT_EQ(read_file("zozez.exe"), "distribution");
  }
  ExclusiveLock after("zozez.exe");
  EXPECT_TRUE(after.held());
  ExclusiveLock missing("absent.exe");
  EXPECT_FALSE(missing.held());
}

}  // namespace
}  // namespace front_end
