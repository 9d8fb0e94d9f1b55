#include "front_end/core/interrupt_cleanup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "front_end/core/native_system.h"
#include "tests/support/test_support.h"

namespace front_end {
namespace {

using test_support::file_exists;
using test_support::write_file;

// What an interruption removes: the paths on the list while they are on it, the latest first so
// that a folder goes after its files, and nothing else.
TEST(RemovedOnInterrupt, RemovesOnlyThePathsOnTheListLatestFirst) {
  const test_support::TempDir dir;
  const std::string work = dir.file("work");
  std::filesystem::create_directory(work);
  for (const char* name : {"zozez.tmp", "zozez.ips", "vtips.exe"})
    write_file(work + "/" + name, "x");
  write_file(dir.file("krv.smc"), "x");
  std::optional<RemovedOnInterrupt> folder(std::in_place, work);
  std::optional<RemovedOnInterrupt> copy(std::in_place, work + "/zozez.tmp");
  { const RemovedOnInterrupt patch(work + "/zozez.ips"); }
  const RemovedOnInterrupt too_long(std::string(5000, 'n'));
  const RemovedOnInterrupt tool(work + "/vtips.exe");
  remove_on_interrupt(remove_path_now);
  EXPECT_FALSE(file_exists(work + "/zozez.tmp"));
  EXPECT_FALSE(file_exists(work + "/vtips.exe"));
  EXPECT_TRUE(file_exists(work + "/zozez.ips")) << "taken off the list when its guard went";
  EXPECT_TRUE(file_exists(dir.file("krv.smc")));
  std::filesystem::remove(work + "/zozez.ips");
  copy.reset();
  remove_on_interrupt(remove_path_now);
  EXPECT_FALSE(file_exists(work)) << "the folder, once empty";
}

}  // namespace
}  // namespace front_end
