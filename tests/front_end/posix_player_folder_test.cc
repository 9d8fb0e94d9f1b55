// The player's folder over POSIX: how its work folders are named, with the system's random
// bytes or without them.
#include "front_end/posix/posix_player_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "front_end/core/failure.h"
#include "tests/front_end/work_folders.h"
#include "tests/support/test_support.h"

namespace front_end {
namespace {

namespace fs = std::filesystem;

// The mark of a trial's work folders.
const WorkMark kMark{"trial-work-", "trial-mark.txt", "Work folder of a trial.\n"};

// The work folders in the current folder.
std::set<std::string> work_folders() {
  const std::vector<std::string> names = work_folders_in(".", kMark.folder_prefix);
  return {names.begin(), names.end()};
}

bool no_random_bytes(unsigned char*, std::size_t) {
  return false;
}

bool always_the_same_bytes(unsigned char* out, std::size_t count) {
  std::memset(out, 0xAB, count);
  return true;
}

// Without the system's random bytes, work folders made one after the other within the same
// second each get a name of their own, at the first try.
TEST(PosixWorkFolderNames, WithoutRandomBytesEachFolderGetsANameOfItsOwn) {
  const test_support::CurrentFolder current;
  PosixPlayerFolder folder(".", no_random_bytes);
  std::vector<std::unique_ptr<WorkFolder>> made;
  for (int i = 0; i < 40; ++i) ASSERT_NO_THROW(made.push_back(folder.make_work_folder(kMark))) << i;
  EXPECT_EQ(work_folders().size(), made.size());
  made.clear();
  EXPECT_TRUE(work_folders().empty());
}

// When every name tried is taken, the failure says so, apart from a folder that cannot be
// written; nothing is made, and the taken name is left as it was.
TEST(PosixWorkFolderNames, EveryNameTakenIsAFailureOfItsOwn) {
  const test_support::CurrentFolder current;
  fs::create_directory("trial-work-abababababab");
  PosixPlayerFolder folder(".", always_the_same_bytes);
  try {
    folder.make_work_folder(kMark);
    ADD_FAILURE() << "a work folder under a taken name";
  } catch (const PlatformFailure& failure) {
    EXPECT_STREQ(failure.what(), "File already exists");
  }
  EXPECT_EQ(work_folders(), std::set<std::string>{"trial-work-abababababab"});
  EXPECT_TRUE(fs::is_empty("trial-work-abababababab"));
}

}  // namespace
}  // namespace front_end
