// The player's folder of this system on real files: what names bear, the listing, the lock, and
// the work folder from which only a rename leaves.
#include "front_end/core/player_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "front_end/core/failure.h"
#include "front_end/core/interrupt_cleanup.h"
#include "front_end/core/native_system.h"
#include "tests/front_end/work_folders.h"
#include "tests/support/test_support.h"

namespace front_end {
namespace {

using test_support::file_exists;
using test_support::read_file;
using test_support::utf8_path;
using test_support::write_file;
namespace fs = std::filesystem;

class PlayerFolderTest : public ::testing::Test {
 protected:
  // The work folders in the current folder.
  static std::vector<std::string> work_folders() { return work_folders_in(".", "trial-work-"); }

  // The layer knows no program's names: it works with the mark it is given.
  const WorkMark mark{"trial-work-", "trial-mark.txt", "Work folder of a trial \xc3\xa9.\n"};

  test_support::CurrentFolder current_;
  std::unique_ptr<PlayerFolder> folder = open_current_folder();
};

// Regular files only, sorted by name, with their lengths; names in any script come as they are.
TEST_F(PlayerFolderTest, ListsRegularFilesByName) {
  write_file("b.smc", "bb");
  write_file("a.sfc", "a");
  write_file("コルヴァス.sfc", "kkk");
  fs::create_directory("folder.smc");
  const std::vector<FolderEntry> files = folder->regular_files();
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].name, "a.sfc");
  EXPECT_EQ(files[1].name, "b.smc");
  EXPECT_EQ(files[2].length, 3);
  EXPECT_TRUE(folder->open_for_reading(files[2].name) != nullptr);
}

// What bears a name, and only a regular file opens for reading; nothing is created.
TEST_F(PlayerFolderTest, KindsOfNames) {
  write_file("file", "x");
  fs::create_directory("folder");
  const struct {
    const char* name;
    NameKind kind;
  } cases[] = {{"file", NameKind::kRegularFile},
               {"folder", NameKind::kFolder},
               {"missing", NameKind::kNothing},
               {"", NameKind::kNothing}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(folder->kind_of(c.name), c.kind);
    EXPECT_EQ(folder->open_for_reading(c.name) != nullptr, c.kind == NameKind::kRegularFile);
  }
  EXPECT_FALSE(file_exists("missing"));
}

// One installer at a time per folder; the lock goes with its holder.
TEST_F(PlayerFolderTest, LockIsExclusiveUntilReleased) {
  std::unique_ptr<FolderLock> first = folder->lock();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(open_current_folder()->lock(), nullptr);
  first.reset();
  EXPECT_NE(open_current_folder()->lock(), nullptr);
}

// A work folder is private and goes with everything in it; only move_up takes a file out, and
// never over a folder.
TEST_F(PlayerFolderTest, WorkFolderGoesWithItsFilesAndOnlyARenameLeavesIt) {
  write_file("zozez.tmp", "the player's");
  fs::create_directory("zozez.smc");
  {
    const std::unique_ptr<WorkFolder> work = folder->make_work_folder(mark);
    ASSERT_EQ(work_folders().size(), 1u);
    const std::string inside = work_folders()[0];
    EXPECT_EQ(read_file(inside + "/trial-mark.txt"), mark.text);
    work->create_file("zozez.tmp")->write_at(0, "result", 6);
    work->create_file("other")->write_at(0, "x", 1);
    EXPECT_THROW(work->create_file("other"), PlatformFailure) << "never an existing file";
    EXPECT_FALSE(work->move_up("zozez.tmp", "zozez.smc")) << "a folder is not replaced";
    fs::remove("zozez.smc");
    EXPECT_TRUE(work->move_up("zozez.tmp", "zozez.smc"));
    EXPECT_EQ(work->run_inside([] { return static_cast<int>(fs::exists("other")); }), 1);
  }
  EXPECT_TRUE(work_folders().empty());
  EXPECT_EQ(read_file("zozez.smc"), "result");
  EXPECT_EQ(read_file("zozez.tmp"), "the player's");
}

// A signal or a closed console in the middle of a run removes the work folder and its files.
TEST_F(PlayerFolderTest, InterruptRemovesTheWorkFolder) {
  std::unique_ptr<WorkFolder> work = folder->make_work_folder(mark);
  work->create_file("zozez.tmp")->write_at(0, "half", 4);
  remove_on_interrupt(remove_path_now);
  EXPECT_TRUE(work_folders().empty());
  work.reset();  // what is left to remove is gone already
}

// A name of the run's work folder that leads through a link (another program's doing, between
// the run's writes) is never removed through: the file that the link leads to stays, whether the
// work folder goes with the object or with an interruption.
TEST_F(PlayerFolderTest, TheWorkFoldersRemovalNeverGoesThroughALink) {
  write_file("précieux.txt", "the player's");
  for (const bool interrupted : {false, true}) {
    SCOPED_TRACE(interrupted ? "interrupted" : "at the end");
    const std::vector<std::string> earlier = work_folders();
    std::unique_ptr<WorkFolder> work = folder->make_work_folder(mark);
    work->create_file("zozez.tmp")->write_at(0, "half", 4);
    std::string copy;
    for (const std::string& name : work_folders()) {
      if (std::find(earlier.begin(), earlier.end(), name) == earlier.end())
        copy = name + "/zozez.tmp";
    }
    fs::remove(utf8_path(copy));
    if (!test_support::make_unix_link("../précieux.txt", copy)) GTEST_SKIP() << "no Unix links";
    if (interrupted) remove_on_interrupt(remove_path_now);
    work.reset();
    EXPECT_EQ(read_file("précieux.txt"), "the player's");
  }
}

// A work folder left by a killed run is known by its mark; the next run removes it with the
// names it is given, and nothing else. A name there that is a link is never removed through:
// what it leads to stays.
TEST_F(PlayerFolderTest, AbandonedWorkIsKnownByItsMark) {
  std::optional<std::string> left;
  {
    const std::unique_ptr<WorkFolder> work = folder->make_work_folder(mark);
    work->create_file("zozez.tmp");
    left = work_folders()[0];
    fs::copy(*left, "copy-of-work", fs::copy_options::recursive);
  }
  fs::rename("copy-of-work", *left);
  // Another program's mark, or the same name with another text, is not this one's.
  folder->remove_abandoned_work({"other-work-", "trial-mark.txt", mark.text}, {"zozez.tmp"});
  folder->remove_abandoned_work({"trial-work-", "trial-mark.txt", "Another text.\n"},
                                {"zozez.tmp"});
  EXPECT_TRUE(fs::exists(*left));
  folder->remove_abandoned_work(mark, {"zozez.tmp"});
  EXPECT_FALSE(fs::exists(*left));
  fs::create_directory("trial-work-mine");
  write_file("trial-work-mine/zozez.tmp", "no mark");
  folder->remove_abandoned_work(mark, {"zozez.tmp"});
  EXPECT_TRUE(file_exists("trial-work-mine/zozez.tmp"));

  write_file("précieux.txt", "the player's");
  fs::rename("trial-work-mine", "trial-work-linked");
  fs::remove(utf8_path("trial-work-linked/zozez.tmp"));
  write_file("trial-work-linked/trial-mark.txt", mark.text);
  write_file("trial-work-linked/vtips.exe", "half");
  if (!test_support::make_unix_link("../précieux.txt", "trial-work-linked/zozez.tmp")) {
    GTEST_SKIP() << "no Unix links";
  }
  folder->remove_abandoned_work(mark, {"zozez.tmp", "vtips.exe"});
  EXPECT_EQ(read_file("précieux.txt"), "the player's");
  EXPECT_FALSE(file_exists("trial-work-linked/vtips.exe")) << "the run's own file goes";
}

}  // namespace
}  // namespace front_end
