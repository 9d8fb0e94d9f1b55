// The folder checks on real files, links and folders of a temporary folder.
#include "front_end/core/folder_guard.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "tests/support/test_support.h"

namespace front_end {
namespace {

using test_support::write_file;
namespace fs = std::filesystem;

class FolderGuardTest : public ::testing::Test {
 protected:
  // "a" and "b" hold the same bytes but are two files; the rest leads to "a" or nowhere.
  void SetUp() override {
    write_file("a", "same bytes");
    write_file("b", "same bytes");
    fs::create_symlink("a", "link_to_a");
    fs::create_symlink("link_to_a", "link_to_link_to_a");
    fs::create_hard_link("a", "hard_link_of_a");
    fs::create_symlink("missing", "dangling");
    fs::create_directory("folder");
  }

  test_support::CurrentFolder folder_;
};

// Only names that reach one existing inode are the same file, however many links lie between.
TEST_F(FolderGuardTest, SameFileThroughAnyLink) {
  const struct {
    const char* first;
    const char* second;
    bool same;
  } cases[] = {
      {"a", "a", true},
      {"a", "link_to_a", true},
      {"link_to_a", "a", true},
      {"link_to_link_to_a", "a", true},
      {"hard_link_of_a", "link_to_a", true},
      {"a", "b", false},
      {"a", "missing", false},
      {"missing", "missing", false},
      {"dangling", "missing", false},
      {"dangling", "dangling", false},
      {"folder", "a", false},
      {"a", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " / " + c.second);
    EXPECT_EQ(is_same_file(c.first, c.second), c.same);
  }
}

// Names are CP437: "é" is byte 130 and names the file "é" of the folder.
TEST_F(FolderGuardTest, NamesAreCp437) {
  write_file("r\xc3\xa9sum\xc3\xa9", "x");
  fs::create_symlink("r\xc3\xa9sum\xc3\xa9", "link_to_it");
  EXPECT_TRUE(is_same_file("r\x82sum\x82", "link_to_it"));
  EXPECT_TRUE(name_exists("r\x82sum\x82"));
  const ExclusiveLock lock("r\x82sum\x82");
  EXPECT_TRUE(lock.held());
}

// Anything that bears the name counts, a link that leads nowhere included.
TEST_F(FolderGuardTest, NameExistsWithoutFollowingLinks) {
  const struct {
    const char* name;
    bool exists;
  } cases[] = {
      {"a", true},      {"link_to_a", true}, {"dangling", true},
      {"folder", true}, {"missing", false},  {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(name_exists(c.name), c.exists);
  }
}

// One lock at a time on a file, whatever name leads to it; destroying the holder frees it.
TEST_F(FolderGuardTest, LockIsExclusiveUntilReleased) {
  std::optional<ExclusiveLock> first(std::in_place, "a");
  ASSERT_TRUE(first->held());
  for (const char* name : {"a", "link_to_a", "hard_link_of_a"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(ExclusiveLock(name).held());
  }
  EXPECT_TRUE(ExclusiveLock("b").held()) << "another file is another lock";
  first.reset();
  EXPECT_TRUE(ExclusiveLock("link_to_a").held());
}

// A lock that another process holds is refused here, and free once that process has ended.
TEST_F(FolderGuardTest, LockHeldByAnotherProcess) {
  int locked[2], release[2];
  ASSERT_EQ(pipe(locked), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    close(locked[0]);
    close(release[1]);
    const ExclusiveLock lock("link_to_a");
    const char held = lock.held() ? 'y' : 'n';
    char ignored;
    if (write(locked[1], &held, 1) == 1) (void)!read(release[0], &ignored, 1);
    _exit(0);
  }
  close(locked[1]);
  close(release[0]);
  char held = 0;
  ASSERT_EQ(read(locked[0], &held, 1), 1);
  EXPECT_EQ(held, 'y');
  EXPECT_FALSE(ExclusiveLock("a").held());
  close(release[1]);  // the holder ends
  int status = 0;
  ASSERT_EQ(waitpid(holder, &status, 0), holder);
  close(locked[0]);
  EXPECT_TRUE(ExclusiveLock("a").held());
}

// Nothing is created, and what cannot be opened cannot be locked.
TEST_F(FolderGuardTest, LockCreatesNothing) {
  for (const char* name : {"missing", "dangling", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(ExclusiveLock(name).held());
  }
  EXPECT_FALSE(fs::exists("missing"));
}

}  // namespace
}  // namespace front_end
