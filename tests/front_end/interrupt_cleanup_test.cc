#include "front_end/core/interrupt_cleanup.h"

#include <gtest/gtest.h>

#include <optional>

#include "front_end/core/folder_files.h"
#include "tests/support/test_support.h"

namespace front_end {
namespace {

using test_support::file_exists;
using test_support::write_file;

// What an interruption removes: the names on the list while they are on it, and nothing else.
TEST(RemovedOnInterrupt, RemovesOnlyTheNamesOnTheList) {
  const test_support::CurrentFolder folder;
  for (const char* name : {"zozez.tmp", "zozez.ips", "vtips.exe", "krv.smc"}) write_file(name, "x");
  std::optional<RemovedOnInterrupt> copy(std::in_place, "zozez.tmp");
  { const RemovedOnInterrupt patch("zozez.ips"); }
  const RemovedOnInterrupt too_long(std::string(200, 'n'));
  const RemovedOnInterrupt tool("vtips.exe");
  remove_files_on_interrupt(remove_file_now);
  EXPECT_FALSE(file_exists("zozez.tmp"));
  EXPECT_FALSE(file_exists("vtips.exe"));
  EXPECT_TRUE(file_exists("zozez.ips")) << "taken off the list when its guard went";
  EXPECT_TRUE(file_exists("krv.smc"));
  copy.reset();
  write_file("zozez.tmp", "x");
  remove_files_on_interrupt(remove_file_now);
  EXPECT_TRUE(file_exists("zozez.tmp"));
}

}  // namespace
}  // namespace front_end
